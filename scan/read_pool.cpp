// The pool of reading threads: each claims the next item not yet claimed
// (while it lies within the window ahead of the item taken last), reads it,
// marks its slot ready; the calling thread waits for the next item's slot,
// takes it and frees the slot for the item a window further on.
#include "read_pool.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Slots in flight for each thread: enough that a thread finds an item to
// read while the calling thread takes a slow one.
constexpr size_t SlotsPerThread = 4;

struct Pool {
    size_t end;  // one past the last item
    size_t window;
    const std::atomic<bool>* cancel;
    const ReadItem* read;

    std::mutex lock;
    std::condition_variable claimable;  // the workers wait on it
    std::condition_variable readied;    // the calling thread waits on it
    // Guarded by lock:
    size_t next;       // the next item to claim
    size_t taken;      // the next item to take: items below it are done with
    std::vector<char> ready;  // per slot: its item is read
    bool stopping = false;    // cancelled or stopped: no more claims
};

bool Cancelled(const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

void Work(Pool& pool)
{
    std::unique_lock<std::mutex> guard(pool.lock);
    for (;;) {
        pool.claimable.wait(guard, [&pool] {
            return pool.stopping || pool.next >= pool.end || pool.next < pool.taken + pool.window;
        });
        if (pool.stopping || pool.next >= pool.end)
            return;
        if (Cancelled(pool.cancel)) {
            // The calling thread may be waiting for an item no thread will
            // now read.
            pool.stopping = true;
            pool.claimable.notify_all();
            pool.readied.notify_one();
            return;
        }
        size_t index = pool.next++;
        guard.unlock();
        (*pool.read)(index, index % pool.window);
        guard.lock();
        pool.ready[index % pool.window] = 1;
        if (index == pool.taken)
            pool.readied.notify_one();
    }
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

size_t ReadWindow(int threads)
{
    if (threads <= 1)
        return 1;
    if (threads > MaxReadThreads)
        threads = MaxReadThreads;
    return static_cast<size_t>(threads) * SlotsPerThread;
}

size_t ReadInOrder(size_t first, size_t count, int threads, const std::atomic<bool>* cancel,
                   const ReadItem& read, const TakeItem& take)
{
    if (threads > MaxReadThreads)
        threads = MaxReadThreads;
    // No more threads than items: a small folder starts none it does not use.
    if (count < static_cast<size_t>(threads))
        threads = static_cast<int>(count);
    if (threads <= 1)
        return ReadOnCallingThread(first, count, cancel, read, take);

    Pool pool;
    pool.end = first + count;
    pool.window = ReadWindow(threads);
    pool.cancel = cancel;
    pool.read = &read;
    pool.next = first;
    pool.taken = first;
    pool.ready.assign(pool.window, 0);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; t++)
        workers.emplace_back(Work, std::ref(pool));

    size_t took = 0;
    for (size_t index = first; index < pool.end; index++) {
        size_t slot = index % pool.window;
        {
            std::unique_lock<std::mutex> guard(pool.lock);
            pool.readied.wait(guard, [&pool, slot] { return pool.ready[slot] != 0 || pool.stopping; });
            if (pool.ready[slot] == 0)
                break;  // cancelled: no thread reads it
        }
        if (Cancelled(cancel))
            break;
        bool more = take(index, slot);
        took++;
        if (!more)
            break;
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.ready[slot] = 0;
        pool.taken = index + 1;
        pool.claimable.notify_all();
    }
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.stopping = true;
        pool.claimable.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
    return took;
}
