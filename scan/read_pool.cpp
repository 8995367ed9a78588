// The pool of reading threads: each claims the next item (a counter of its
// own, no lock), waits while it lies a whole window ahead of the item taken
// last, reads it and marks its slot with the item's number; the calling
// thread takes the items in turn as their slots are marked. Locks and
// wake-ups are only for the threads that have to sleep: the calling thread
// when the next item is not read yet (after giving way a few times), a
// reading thread when the window is full (woken every half window taken,
// not for each item: one by the calling thread, the others by that one).
#include "read_pool.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Slots in flight for each thread: enough that the threads go on reading
// while the calling thread takes a slow item or is slow to wake (four a
// thread left the scan of 100,000 replays on 16 threads 1.4 times as
// long).
constexpr size_t SlotsPerThread = 16;

// Times the calling thread gives way to other threads, the next item not
// read yet, before it sleeps until it is: with few threads the items come
// a few microseconds apart, and a sleep for each (the reading thread then
// wakes it: a call into the system for each) left the scan of 100,000
// replays on 2 threads 1.2 times as long, with 40,000 sleeps instead of
// none.
constexpr int CallerYields = 32;

struct Pool {
    size_t end;  // one past the last item
    size_t window;
    const std::atomic<bool>* cancel;
    const ReadItem* read;

    std::atomic<size_t> next{0};   // the next item to claim
    std::atomic<size_t> taken{0};  // the next item to take: those below are done with
    // Per slot: one past the number of the item read into it (0: none yet).
    std::unique_ptr<std::atomic<size_t>[]> ready;
    std::atomic<bool> stopping{false};  // cancelled or stopped: no more claims

    std::mutex lock;
    std::condition_variable roomy;    // reading threads wait on it for room
    std::condition_variable readied;  // the calling thread waits on it
    int waitingForRoom = 0;  // guarded by lock
    bool relay = false;      // guarded by lock: a waiter is to wake the others
    std::atomic<bool> callerWaiting{false};
};

bool Cancelled(const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// After item index is marked read: the calling thread, when it sleeps
// waiting for that very item (it waits only for the item after the one it
// took last), is woken.
void WakeCaller(Pool& pool, size_t index)
{
    if (pool.callerWaiting.load() && pool.taken.load() == index) {
        // Taken and let go: the calling thread is then asleep in its wait or
        // has yet to look at the mark. Woken outside the lock, it does not
        // wake only to wait for it.
        { std::lock_guard<std::mutex> guard(pool.lock); }
        pool.readied.notify_one();
    }
}

// Once half a window is free: the threads that wait for room are woken.
// The calling thread wakes one; that one wakes the others (relay), so
// that their wake-ups cost the reading threads' time, not the calling
// thread's.
void WakeForRoom(Pool& pool)
{
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        if (pool.waitingForRoom == 0)
            return;
        pool.relay = true;
    }
    pool.roomy.notify_one();
}

// Waits until index lies within the window; false when the pool stops.
bool WaitForRoom(Pool& pool, size_t index)
{
    if (index < pool.taken.load() + pool.window)
        return !pool.stopping.load();
    std::unique_lock<std::mutex> guard(pool.lock);
    pool.waitingForRoom++;
    while (!pool.stopping.load() && index >= pool.taken.load() + pool.window) {
        pool.roomy.wait(guard);
        if (pool.relay) {
            pool.relay = false;
            pool.roomy.notify_all();
        }
    }
    pool.waitingForRoom--;
    return !pool.stopping.load();
}

void Work(Pool& pool)
{
    for (;;) {
        size_t index = pool.next.fetch_add(1);
        if (index >= pool.end || !WaitForRoom(pool, index))
            return;
        if (Cancelled(pool.cancel)) {
            // The calling thread may be waiting for an item no thread will
            // now read.
            pool.stopping = true;
            std::lock_guard<std::mutex> guard(pool.lock);
            pool.roomy.notify_all();
            pool.readied.notify_one();
            return;
        }
        (*pool.read)(index, index % pool.window);
        pool.ready[index % pool.window].store(index + 1);
        WakeCaller(pool, index);
    }
}

// Waits until item index is read; false when the pool stopped first.
bool WaitForItem(Pool& pool, size_t index)
{
    std::atomic<size_t>& mark = pool.ready[index % pool.window];
    for (int k = 0; k < CallerYields; k++) {
        if (mark.load() == index + 1)
            return true;
        std::this_thread::yield();
    }
    if (mark.load() == index + 1)
        return true;
    std::unique_lock<std::mutex> guard(pool.lock);
    pool.callerWaiting = true;
    pool.readied.wait(guard, [&] { return mark.load() == index + 1 || pool.stopping.load(); });
    pool.callerWaiting = false;
    return mark.load() == index + 1;
}

void Stop(Pool& pool)
{
    std::lock_guard<std::mutex> guard(pool.lock);
    pool.stopping = true;
    pool.roomy.notify_all();
}

size_t ReadOnCallingThread(size_t first, size_t count, const std::atomic<bool>* cancel,
                           const ReadItem& read, const TakeItem& take)
{
    for (size_t k = 0; k < count; k++) {
        if (Cancelled(cancel))
            return k;
        read(first + k, 0);
        if (!take(first + k, 0))
            return k + 1;
    }
    return count;
}

}  // namespace

int DefaultReadThreads()
{
    unsigned cores = std::thread::hardware_concurrency();
    if (cores == 0)
        return 1;
    return cores < static_cast<unsigned>(MaxReadThreads) ? static_cast<int>(cores) : MaxReadThreads;
}

int ThreadsForItems(int threads, size_t count)
{
    if (threads > MaxReadThreads)
        threads = MaxReadThreads;
    // No more threads than items: a small folder starts none it does not use.
    if (count < static_cast<size_t>(threads))
        threads = static_cast<int>(count);
    return threads;
}

size_t ReadWindow(int threads)
{
    return ReadWindow(threads, SlotsPerThread);
}

size_t ReadWindow(int threads, size_t slotsPerThread)
{
    if (threads <= 1)
        return 1;
    if (threads > MaxReadThreads)
        threads = MaxReadThreads;
    return static_cast<size_t>(threads) * (slotsPerThread < 2 ? 2 : slotsPerThread);
}

size_t ReadInOrder(size_t first, size_t count, int threads, const std::atomic<bool>* cancel,
                   const ReadItem& read, const TakeItem& take)
{
    return ReadInOrderWithin(ReadWindow(ThreadsForItems(threads, count)), first, count, threads, cancel, read, take);
}

size_t ReadInOrderWithin(size_t window, size_t first, size_t count, int threads,
                         const std::atomic<bool>* cancel, const ReadItem& read, const TakeItem& take)
{
    threads = ThreadsForItems(threads, count);
    if (threads <= 1)
        return ReadOnCallingThread(first, count, cancel, read, take);

    Pool pool;
    pool.end = first + count;
    // Two slots at least, so that half a window is one or more.
    pool.window = window < 2 ? 2 : window;
    pool.cancel = cancel;
    pool.read = &read;
    pool.next = first;
    pool.taken = first;
    pool.ready.reset(new std::atomic<size_t>[pool.window]);
    for (size_t k = 0; k < pool.window; k++)
        pool.ready[k] = 0;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; t++)
        workers.emplace_back(Work, std::ref(pool));

    size_t took = 0;
    const size_t half = pool.window / 2;
    for (size_t index = first; index < pool.end; index++) {
        if (!WaitForItem(pool, index) || Cancelled(cancel))
            break;
        bool more = take(index, index % pool.window);
        took++;
        if (!more)
            break;
        pool.taken.store(index + 1);
        // The threads that wait for room are woken once half a window is
        // free (then each finds items to read for a while): one here, the
        // others by one another.
        if ((index + 1 - first) % half == 0)
            WakeForRoom(pool);
    }
    Stop(pool);
    for (std::thread& worker : workers)
        worker.join();
    return took;
}
