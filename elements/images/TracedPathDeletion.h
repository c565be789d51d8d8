#pragma once
// The deletion of traced path lists that nobody references any more: a record released on the
// drawing or user-interface thread hands its last list here, and one process-wide thread of the
// lowest priority deletes the elements, so a record's destructor never waits for thousands of paths.
class Element;

// Queues the chain for deletion and starts the thread when it is not running. When no queue node can
// be had the chain is deleted at once.
void ReleaseTracedPathList(Element* chain);
// Waits until every queued list has been deleted (tests, and the program's end).
void FlushTracedPathDeletion();
