#include "foundation/threads/OwnedWorker.h"
#include "foundation/threads/LThread.h"

#include <gtest/gtest.h>

namespace {

// A worker that runs until it is stopped and tells when it is destroyed.
class WaitingWorker : public LThread {
public:
    explicit WaitingWorker(bool& destroyed) : m_destroyed(destroyed) {}
    ~WaitingWorker() override
    {
        Stop();
        m_destroyed = true;
    }
    void Run() override { WaitForStop(); }

private:
    bool& m_destroyed;
};

TEST(DeleteOwnedWorker, StopsAndDeletesAHeldWorkerAndEmptiesTheSlot)
{
    bool destroyed = false;
    WaitingWorker* worker = new WaitingWorker(destroyed);
    ASSERT_TRUE(worker->Start(0));
    DeleteOwnedWorker(worker);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(worker, nullptr);

    LThread* none = nullptr;
    DeleteOwnedWorker(none); // nothing held: nothing happens
    EXPECT_EQ(none, nullptr);
}

} // namespace
