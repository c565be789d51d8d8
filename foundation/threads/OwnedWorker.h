// The release of a worker thread that an object holds by pointer.
#pragma once

class LThread;

// Deletes the worker the slot holds, when it holds one (its destructor stops the thread and closes
// its handles), and empties the slot.
void DeleteOwnedWorker(LThread*& worker);

// The same for a slot of a worker's own type.
template <class Worker>
void DeleteOwnedWorker(Worker*& worker)
{
    LThread* held = worker;
    worker = nullptr;
    DeleteOwnedWorker(held);
}
