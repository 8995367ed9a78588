// Reading many files at once: a small pool of threads opens, reads and
// closes them while the calling thread takes each one's result in the order
// they were given. The files are independent and a disk answers many reads
// at once far faster than one after another; the order of what is printed
// or shown stays that of the list.
//
// The caller keeps a window of slots (ReadWindow of them), one per file in
// flight: each file is read into a slot that no other file uses until it
// is taken, and no file is read more than a window ahead of the one taken
// last, so that memory is bounded by the window, not by the number of
// files.
#ifndef TARVIK_READ_POOL_H
#define TARVIK_READ_POOL_H

#include <stddef.h>

#include <atomic>
#include <functional>

// The most threads a pool reads on.
constexpr int MaxReadThreads = 16;

// The threads a pool reads on when none is asked for: the machine's cores,
// at most MaxReadThreads.
int DefaultReadThreads();

// The threads a pool of threads threads reads count items on: no more than
// MaxReadThreads, nor than the items. Size the slots by ReadWindow of it.
int ThreadsForItems(int threads, size_t count);

// The slots a pool of threads threads keeps in flight (1 for one thread).
size_t ReadWindow(int threads);

// The same with slotsPerThread slots a thread (at least 2): for slots small
// enough that more of them cost no more memory than ReadWindow's. More
// slots let the other threads read on while one is held up (a thread the
// system has put aside for a while on a busy machine).
size_t ReadWindow(int threads, size_t slotsPerThread);

// Called on one of the pool's threads: reads item index into slot.
using ReadItem = std::function<void(size_t index, size_t slot)>;
// Called on the calling thread, in order of index, once the item is read;
// false stops the pool (nothing further is read or taken).
using TakeItem = std::function<bool(size_t index, size_t slot)>;

// Reads items first .. first + count - 1 on threads threads (at most
// MaxReadThreads; with 1 or fewer the calling thread reads each itself just
// before taking it) and takes each in turn. Between two items it looks at
// cancel (may be null): once set, no item is started or taken, the threads
// end as soon as the reads they are in return, and the call returns.
// Returns the items taken.
size_t ReadInOrder(size_t first, size_t count, int threads, const std::atomic<bool>* cancel,
                   const ReadItem& read, const TakeItem& take);

// ReadInOrder with window slots (ReadWindow(threads, slotsPerThread) of
// them) instead of ReadWindow(threads).
size_t ReadInOrderWithin(size_t window, size_t first, size_t count, int threads,
                         const std::atomic<bool>* cancel, const ReadItem& read, const TakeItem& take);

#endif
