// Tests of the base classes on their own: media types, samples and the allocator, the persisted
// version block, class templates with their factory, and server and filter registration.
#include "Platform/Win32.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Media types

WAVEFORMATEX StereoPcm16() { return WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0}; }

// Builds a fully specified PCM type from `format`. Callers pass temporaries that are gone when the
// call's statement ends, so the type has to hold its own copy of the block. The sample size is the
// block alignment, 4 bytes for 16-bit stereo.
CMediaType AudioType(const WAVEFORMATEX& format) {
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof format);
    type.SetSampleSize(format.nBlockAlign);
    return type;
}

TEST(MediaType, CopiesOwnTheirFormatBlock) {
    CMediaType original = AudioType(StereoPcm16());
    CMediaType copy(original);
    // Stops the test here if the two share a block, because the write below would then change both
    // and the comparison would say nothing.
    ASSERT_NE(copy.Format(), original.Format());
    EXPECT_TRUE(copy == original);
    // Changes one field inside the copied block and leaves the GUIDs alone, so the inequality that
    // follows shows that comparison covers the contents of the format block.
    reinterpret_cast<WAVEFORMATEX*>(copy.Format())->nChannels = 1;
    EXPECT_TRUE(copy != original);

    AM_MEDIA_TYPE* created = CreateMediaType(&original);
    ASSERT_NE(created, nullptr);
    // 18 bytes is the packed size of WAVEFORMATEX, its trailing cbSize included.
    EXPECT_EQ(created->cbFormat, 18u);
    EXPECT_NE(created->pbFormat, original.pbFormat);
    // Frees both the format block and the structure, as CreateMediaType allocated both. The call
    // after it shows that null is accepted.
    DeleteMediaType(created);
    DeleteMediaType(nullptr);
}

TEST(MediaType, PartialTypesMatchOnTheFieldsTheyName) {
    const CMediaType full = AudioType(StereoPcm16());
    // Names just the major type. The subtype and format left open make it partial, and in a match
    // they accept whatever the full type holds.
    CMediaType audioOnly(&MEDIATYPE_Audio);
    EXPECT_TRUE(audioOnly.IsPartiallySpecified());
    EXPECT_FALSE(full.IsPartiallySpecified());
    EXPECT_TRUE(full.MatchesPartial(&audioOnly));
    EXPECT_TRUE(full.MatchesPartial(&full));
    // Still has no format, but now names a subtype other than PCM, and one differing named field
    // is enough to refuse the match.
    CMediaType floatType = audioOnly;
    floatType.SetSubtype(&MEDIASUBTYPE_IEEE_FLOAT);
    EXPECT_FALSE(full.MatchesPartial(&floatType));
    // Has the same major type, subtype and format type as `full`, but a mono block: 2 bytes a
    // frame, 44100 * 2 = 88200 bytes a second. The refusal therefore comes from the bytes of the
    // format block.
    CMediaType otherFormat = AudioType(WAVEFORMATEX{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0});
    EXPECT_FALSE(full.MatchesPartial(&otherFormat));
}

// ---------------------------------------------------------------------------------------------
// Locks

// Threads that each add to a plain counter under `lock` many times, yielding and now and then
// sleeping while they hold it, so that the others find it taken and go to sleep themselves: a lost
// update shows as a short total, a lost wake-up as a test that never ends.
template <class Take, class Leave> int CountUnderLockFromThreads(Take take, Leave leave) {
    // Four threads of 2000 rounds must give 8000. The callers write the same product out as 4 *
    // 2000, so a change here has to be made there too.
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                take();
                // Splits the increment into a read and a later write with the pause between them.
                // If a second thread got in meanwhile, its additions would be overwritten by `seen
                // + 1`.
                const int seen = counter;
                // In 2000 rounds a thread sleeps 8 times (rounds 0, 256, up to 1792) and yields at
                // the 24 other multiples of 64, enough to make the others wait without slowing the
                // test much.
                if (i % 256 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                else if (i % 64 == 0)
                    std::this_thread::yield();
                counter = seen + 1;
                leave();
            }
        });
    }
    // The threads hold references to this function's locals, so they must end before it returns.
    // Joining also makes the plain read of `counter` below well defined.
    for (std::thread& thread : threads)
        thread.join();
    return counter;
}

TEST(Locks, OneThreadAtATimeHoldsThePlainLock) {
    CLightLock lock;
    EXPECT_EQ(CountUnderLockFromThreads([&] { lock.lock(); }, [&] { lock.unlock(); }), 4 * 2000);
    // The checks that follow need the lock held by this thread, so the test can't go on without
    // it.
    ASSERT_TRUE(lock.try_lock());
    // The lock isn't recursive: a second try by its own holder fails and neither blocks nor
    // succeeds.
    EXPECT_FALSE(lock.try_lock());
    // Starts as true so that the false expected below can come only from the other thread's failed
    // try.
    bool takenElsewhere = true;
    std::thread([&] { takenElsewhere = lock.try_lock(); }).join();
    EXPECT_FALSE(takenElsewhere);
    lock.unlock();
    // Repeats the try now that the lock is free. The thread that takes the lock also gives it
    // back, since a lock must be left by its holder.
    std::thread([&] {
        takenElsewhere = lock.try_lock();
        if (takenElsewhere)
            lock.unlock();
    }).join();
    EXPECT_TRUE(takenElsewhere);
}

// The holder takes the recursive lock again and again; another thread gets it only once the
// holder has left it as often as it took it.
TEST(Locks, TheRecursiveLockIsHeldUntilLeftAsOftenAsTaken) {
    CCritSec lock;
    // Takes the lock twice and leaves it twice in each round, so the count also exercises nested
    // holding under contention.
    EXPECT_EQ(CountUnderLockFromThreads(
                  [&] {
                      lock.Lock();
                      lock.Lock();
                  },
                  [&] {
                      lock.Unlock();
                      lock.Unlock();
                  }),
              4 * 2000);

    lock.Lock();
    lock.Lock();
    std::atomic<bool> entered{false};
    // Blocks in the CAutoLock constructor until the main thread has left the lock twice. `entered`
    // is set after that, so it can't become true while the lock is still held here.
    std::thread other([&] {
        const CAutoLock held(&lock);
        entered = true;
    });
    lock.Unlock();
    // Gives the other thread a chance to run into the lock. If it hasn't started yet the check
    // below still passes, so timing can't make this test fail wrongly.
    std::this_thread::yield();
    EXPECT_FALSE(entered.load()); // still held once
    lock.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}

// ---------------------------------------------------------------------------------------------
// Allocator and samples

// Sets `allocator` to `count` buffers of `bytes` and commits it; false (with the failure reported)
// when either step fails.
bool CommitBuffers(IMemAllocator& allocator, LONG count, LONG bytes) {
    // The fields are buffer count, buffer size, alignment and prefix: alignment 1 accepts any
    // address, and no prefix bytes are asked for.
    ALLOCATOR_PROPERTIES request{count, bytes, 1, 0};
    ALLOCATOR_PROPERTIES actual{};
    const HRESULT set = allocator.SetProperties(&request, &actual);
    EXPECT_EQ(set, S_OK);
    // After a failed SetProperties the commit isn't tried and the same error is carried on, so
    // both expectations report it.
    const HRESULT committed = SUCCEEDED(set) ? allocator.Commit() : set;
    EXPECT_EQ(committed, S_OK);
    return set == S_OK && committed == S_OK;
}

// Gives each test a fresh allocator with no size set and nothing committed, and holds one
// reference to it for the length of the test.
class AllocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        HRESULT result = S_OK;
        m_allocator = new CMemAllocator("test allocator", nullptr, &result);
        // A new object starts with a count of zero, so this takes the first reference. TearDown's
        // Release gives it back and destroys the allocator, provided no sample is still out.
        m_allocator->AddRef();
    }
    void TearDown() override { m_allocator->Release(); }

    // Commits the allocator to one sample of `bytes` and takes it.
    IMediaSample* TakeTheOnlySample(LONG bytes) {
        // Stays null when a step fails. The expectations here report a failure but don't stop the
        // calling test, so callers assert on the returned pointer before they use it.
        IMediaSample* sample = nullptr;
        CommitBuffers(*m_allocator, 1, bytes);
        EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
        return sample;
    }

    CMemAllocator* m_allocator = nullptr;
};

TEST_F(AllocatorTest, HandsOutBuffersOnlyWhileCommitted) {
    ALLOCATOR_PROPERTIES request{2, 256, 16, 0};
    ALLOCATOR_PROPERTIES actual{};
    IMediaSample* sample = nullptr;
    // Commit needs to know how much to allocate, so it is refused until SetProperties has
    // succeeded.
    EXPECT_EQ(m_allocator->Commit(), VFW_E_SIZENOTSET);
    ASSERT_EQ(m_allocator->SetProperties(&request, &actual), S_OK);
    EXPECT_EQ(actual.cbBuffer, 256);
    EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    ASSERT_EQ(m_allocator->Commit(), S_OK);
    // The buffers exist from Commit on, so their size and number can't change until the allocator
    // is decommitted.
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);

    IMediaSample* first = nullptr;
    IMediaSample* second = nullptr;
    ASSERT_EQ(m_allocator->GetBuffer(&first, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(m_allocator->GetBuffer(&second, nullptr, nullptr, 0), S_OK);
    // Both buffers are out. AM_GBF_NOWAIT turns the wait into a timeout result; with flags of 0
    // this call would block for good, as no other thread returns a sample.
    EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    BYTE* data = nullptr;
    ASSERT_EQ(first->GetPointer(&data), S_OK);
    // The requested alignment of 16 must hold for the address handed out, not just for the
    // reported properties.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 0u);
    EXPECT_EQ(first->GetSize(), 256);
    first->Release(); // back to the free list
    ASSERT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    sample->Release();

    // Decommits with `second` still out. New requests fail at once, while the outstanding buffer
    // stays valid until its own Release.
    ASSERT_EQ(m_allocator->Decommit(), S_OK);
    EXPECT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    second->Release(); // freed on return, the allocator being decommitted
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), S_OK);
    // An alignment must be a power of two, and 3 is not. The allocator is decommitted here, so the
    // refusal concerns the alignment and not the state.
    request.cbAlign = 3;
    EXPECT_EQ(m_allocator->SetProperties(&request, &actual), VFW_E_BADALIGN);
}

TEST_F(AllocatorTest, OutstandingSampleKeepsTheAllocatorAlive) {
    IMediaSample* sample = TakeTheOnlySample(8);
    ASSERT_NE(sample, nullptr);
    // The count goes from 2 to 3 and back, so that Release can report it without giving up the
    // fixture's reference.
    m_allocator->AddRef();
    EXPECT_EQ(m_allocator->Release(), 2u); // the test's reference and the sample's
    IMediaSample* none = nullptr;
    EXPECT_EQ(m_allocator->GetBuffer(&none, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    EXPECT_EQ(none, nullptr);
    sample->Release();
}

// An allocator whose destruction the test sees.
class CWatchedAllocator final : public CMemAllocator {
public:
    // Passes no result pointer to the base constructor. The flag is held by reference, so the
    // caller's variable has to outlive the allocator.
    explicit CWatchedAllocator(bool& destroyed)
        : CMemAllocator("watched allocator", nullptr, nullptr), m_destroyed(destroyed) {}
    ~CWatchedAllocator() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

// Released while samples are out, committed or not, the allocator lives on until the last of them
// returns, and the counts that Release returns include the samples.
TEST(AllocatorLifetime, ReleasedWithSamplesOutItGoesWhenTheLastReturns) {
    // Runs both ways because returned samples take different paths: a committed allocator puts
    // them back in the free list, a decommitted one frees them. The lifetime must come out the
    // same.
    for (const bool decommitFirst : {false, true}) {
        SCOPED_TRACE(decommitFirst);
        bool destroyed = false;
        auto* allocator = new CWatchedAllocator(destroyed);
        EXPECT_EQ(allocator->AddRef(), 1u);
        ASSERT_TRUE(CommitBuffers(*allocator, 2, 32));
        IMediaSample* first = nullptr;
        IMediaSample* second = nullptr;
        ASSERT_EQ(allocator->GetBuffer(&first, nullptr, nullptr, 0), S_OK);
        ASSERT_EQ(allocator->GetBuffer(&second, nullptr, nullptr, 0), S_OK);
        // The test's reference and two samples make 3, so AddRef returns 4 and the Release after
        // it 3.
        EXPECT_EQ(allocator->AddRef(), 4u);
        EXPECT_EQ(allocator->Release(), 3u);
        if (decommitFirst) {
            ASSERT_EQ(allocator->Decommit(), S_OK);
        }
        // Gives up the test's own reference. From here on `allocator` must not be used, because
        // only the samples keep it alive.
        EXPECT_EQ(allocator->Release(), 2u); // the two samples out
        EXPECT_FALSE(destroyed);
        first->Release();
        EXPECT_FALSE(destroyed);
        // The last sample takes the last reference with it, so the allocator is destroyed inside
        // this call.
        second->Release();
        EXPECT_TRUE(destroyed);
    }
}

// An allocator that counts the returns it is asked to take.
class CCountingReturnsAllocator final : public CMemAllocator {
public:
    CCountingReturnsAllocator() : CMemAllocator("counting allocator", nullptr, nullptr) {}
    // Counts the call before the base class judges it, so refused returns would count too. The
    // base call has to stay, because it does the actual return to the free list.
    STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override {
        ++returns;
        return CMemAllocator::ReleaseBuffer(sample);
    }
    int returns = 0;
};

// A sample's last Release hands it back through the allocator's ReleaseBuffer, so that an allocator
// derived from the memory allocator sees every return, and the sample can be taken again.
TEST(AllocatorReturns, TheLastReleaseOfASampleGoesThroughReleaseBuffer) {
    auto* allocator = new CCountingReturnsAllocator;
    allocator->AddRef();
    ASSERT_TRUE(CommitBuffers(*allocator, 1, 16));
    // With a single buffer, the second round's GetBuffer succeeds without waiting only if the
    // first round really returned the sample. The expected counts are 0 then 1 in round one, and 1
    // then 2 in round two.
    for (int round = 1; round <= 2; ++round) {
        IMediaSample* sample = nullptr;
        ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
        // The extra reference makes the first Release an ordinary one, which must not hand the
        // sample back.
        sample->AddRef();
        sample->Release();
        EXPECT_EQ(allocator->returns, round - 1); // still out
        sample->Release();
        EXPECT_EQ(allocator->returns, round);
    }
    ASSERT_EQ(allocator->Decommit(), S_OK);
    allocator->Release();
}

// A GetBuffer that waits for a sample gets the next one returned; one waiting when the allocator is
// decommitted fails. Either call may start to wait before or after the other thread acts.
TEST_F(AllocatorTest, AWaitingGetBufferTakesTheReturnedSampleOrFailsOnDecommit) {
    IMediaSample* only = TakeTheOnlySample(8);
    ASSERT_NE(only, nullptr);
    IMediaSample* taken = nullptr;
    // Starts as a failure, so the S_OK checked later must have been written by the waiting thread.
    HRESULT takenResult = E_FAIL;
    // Passes flags of 0 and so blocks while the only sample is out. `taken` and `takenResult` are
    // plain variables, which is why they are read only after the join.
    std::thread waiter([&] { takenResult = m_allocator->GetBuffer(&taken, nullptr, nullptr, 0); });
    only->Release();
    waiter.join();
    ASSERT_EQ(takenResult, S_OK);
    // There is one buffer, so the waiter must receive the very sample that was just released.
    EXPECT_EQ(taken, only);

    IMediaSample* none = nullptr;
    HRESULT noneResult = S_OK;
    // `taken` is still out, so this request has nothing to take. Whether it is already waiting or
    // starts after the decommit, it must end with the same error and leave `none` null.
    std::thread failing([&] { noneResult = m_allocator->GetBuffer(&none, nullptr, nullptr, 0); });
    ASSERT_EQ(m_allocator->Decommit(), S_OK);
    failing.join();
    EXPECT_EQ(noneResult, VFW_E_NOT_COMMITTED);
    EXPECT_EQ(none, nullptr);
    // Returns the sample to the decommitted allocator before TearDown gives up the fixture's
    // reference.
    taken->Release();
}

// Threads that take a sample (waiting when none is free), hold it a moment and return it, over two
// buffers: no buffer is ever out to two holders at once, and at the end both are free again.
TEST_F(AllocatorTest, ThreadsTakingAndReturningSamplesNeverShareOne) {
    ASSERT_TRUE(CommitBuffers(*m_allocator, 2, 16));
    std::atomic<int> failures{0};
    std::atomic<int> shared{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // `t` is captured by value, since the loop goes on changing it while the threads run.
        // Everything else is shared by reference and outlives them because of the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) {
                IMediaSample* sample = nullptr;
                // A failed request ends this thread's loop. The count of failures, checked after
                // the join, reports it.
                if (m_allocator->GetBuffer(&sample, nullptr, nullptr, 0) != S_OK || sample == nullptr) {
                    ++failures;
                    return;
                }
                BYTE* data = nullptr;
                sample->GetPointer(&data);
                // The first byte marks the holder; another holder would overwrite it.
                const auto mark = static_cast<BYTE>(t + 1);
                data[0] = mark;
                if (i % 16 == 0)
                    std::this_thread::yield();
                if (data[0] != mark)
                    ++shared;
                sample->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(shared.load(), 0);
    // If a return had been lost, the second request would time out; if a sample had been listed
    // twice, both requests would give the same pointer.
    IMediaSample* first = nullptr;
    IMediaSample* second = nullptr;
    ASSERT_EQ(m_allocator->GetBuffer(&first, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    ASSERT_EQ(m_allocator->GetBuffer(&second, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    EXPECT_NE(first, second);
    first->Release();
    second->Release();
}

// ReleaseBuffer takes back only a sample of this allocator that is out: anything else is refused
// and changes nothing, so a second return never puts a sample twice in the free list.
TEST_F(AllocatorTest, ReleaseBufferRefusesForeignAndAlreadyReturnedSamples) {
    ASSERT_TRUE(CommitBuffers(*m_allocator, 2, 16));
    // A second allocator with the same settings, so that the refusal of `foreign` can rest only on
    // which allocator the sample belongs to.
    auto* other = new CMemAllocator("other allocator", nullptr, nullptr);
    other->AddRef();
    ASSERT_TRUE(CommitBuffers(*other, 2, 16));
    IMediaSample* foreign = nullptr;
    ASSERT_EQ(other->GetBuffer(&foreign, nullptr, nullptr, 0), S_OK);
    IMediaSample* sample = nullptr;
    ASSERT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);

    EXPECT_EQ(m_allocator->ReleaseBuffer(nullptr), E_POINTER);
    EXPECT_EQ(m_allocator->ReleaseBuffer(foreign), E_INVALIDARG);
    // Hands the sample back directly, without its Release. The pointer is used again on the next
    // line just to show that a sample already in the free list is refused.
    EXPECT_EQ(m_allocator->ReleaseBuffer(sample), S_OK);
    EXPECT_EQ(m_allocator->ReleaseBuffer(sample), E_INVALIDARG); // returned twice

    // Both samples are free, once each; the foreign one is still out of its own allocator.
    IMediaSample* taken[3] = {};
    EXPECT_EQ(m_allocator->GetBuffer(&taken[0], nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    EXPECT_EQ(m_allocator->GetBuffer(&taken[1], nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    // Two buffers give two samples; a third one here would mean that the refused second return had
    // gone into the list.
    EXPECT_EQ(m_allocator->GetBuffer(&taken[2], nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    EXPECT_NE(taken[0], taken[1]);
    IMediaSample* otherSecond = nullptr;
    IMediaSample* none = nullptr;
    // `foreign` still occupies one of the two buffers, so one request succeeds and the next times
    // out. Had the wrong allocator's refusal freed it, both would succeed.
    EXPECT_EQ(other->GetBuffer(&otherSecond, nullptr, nullptr, AM_GBF_NOWAIT), S_OK);
    EXPECT_EQ(other->GetBuffer(&none, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);
    // The requests above use expectations that don't stop the test, so an entry can be null after
    // a failure.
    for (IMediaSample* held : {taken[0], taken[1], otherSecond}) {
        if (held != nullptr)
            held->Release();
    }
    foreign->Release();
    EXPECT_EQ(other->ReleaseBuffer(foreign), E_INVALIDARG); // its last Release returned it already
    // A result of 0 shows that no sample of `other` holds a reference any more, and that the
    // refused returns didn't disturb the count.
    EXPECT_EQ(other->Release(), 0u);
}

TEST_F(AllocatorTest, SampleTimesFlagsAndLengthFollowTheirSetters) {
    ASSERT_TRUE(CommitBuffers(*m_allocator, 1, 64));
    IMediaSample* sample = nullptr;
    ASSERT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);

    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    REFERENCE_TIME setStart = 1000;
    REFERENCE_TIME setStop = 2000;
    // A start without a stop is allowed. GetTime then reports it with a success code of its own
    // and gives start + 1 as the stop, here 1001.
    ASSERT_EQ(sample->SetTime(&setStart, nullptr), S_OK);
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_S_NO_STOP_TIME);
    EXPECT_EQ(start, 1000);
    EXPECT_EQ(stop, 1001);
    ASSERT_EQ(sample->SetTime(&setStart, &setStop), S_OK);
    EXPECT_EQ(sample->GetTime(&start, &stop), S_OK);
    EXPECT_EQ(stop, 2000);

    EXPECT_EQ(sample->IsSyncPoint(), S_FALSE);
    sample->SetSyncPoint(TRUE);
    sample->SetDiscontinuity(TRUE);
    EXPECT_EQ(sample->IsSyncPoint(), S_OK);
    EXPECT_EQ(sample->IsDiscontinuity(), S_OK);
    EXPECT_EQ(sample->IsPreroll(), S_FALSE);
    // One byte more than the 64 of the buffer is refused; a length within it is stored as given.
    EXPECT_EQ(sample->SetActualDataLength(65), VFW_E_BUFFER_OVERFLOW);
    EXPECT_EQ(sample->SetActualDataLength(10), S_OK);
    EXPECT_EQ(sample->GetActualDataLength(), 10);
    void* other = nullptr;
    // A sample doesn't pass queries on to its allocator, although it belongs to one.
    EXPECT_EQ(sample->QueryInterface(IID_IMemAllocator, &other), E_NOINTERFACE);
    sample->Release();

    // A sample handed out again starts clean.
    ASSERT_EQ(m_allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(sample->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_EQ(sample->IsSyncPoint(), S_FALSE);
    // The length goes back to the whole buffer of 64, not to the 10 set by the previous holder.
    EXPECT_EQ(sample->GetActualDataLength(), 64);
    sample->Release();
}

// ---------------------------------------------------------------------------------------------
// Persistence

class CPersistedObject : public CPersistStream {
public:
    // Has no outer object and no result pointer. The fixed reference counts below mean that
    // Release never deletes, so the tests can keep these objects on the stack.
    CPersistedObject() : CPersistStream(nullptr, nullptr) {}
    STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetClassID(CLSID* clsid) override {
        *clsid = GUID_NULL;
        return S_OK;
    }
    HRESULT WriteToStream(IStream* stream) override { return stream->Write("body", 4, nullptr); }
    HRESULT ReadFromStream(IStream* stream) override {
        char body[4];
        ULONG read = 0;
        stream->Read(body, 4, &read);
        // Keeps as many bytes as were really read, so a short stream gives a short body and not
        // leftover stack contents.
        readBody.assign(body, read);
        return S_OK;
    }
    // The size of the body alone; GetSizeMax adds the version block to it.
    int SizeMax() override { return 4; }
    DWORD GetSoftwareVersion() override { return version; }

    // The version that Save writes. Load doesn't change it: what was read comes from
    // GetLoadedVersion.
    DWORD version = 0;
    std::string readBody;
};

// Returns the whole stream by asking for its size, going back to the start and reading. This
// leaves the position at the end, so a caller that wants to load from the stream must seek first.
std::vector<BYTE> StreamBytes(IStream* stream) {
    STATSTG statistics;
    stream->Stat(&statistics, STATFLAG_NONAME);
    std::vector<BYTE> bytes(static_cast<std::size_t>(statistics.cbSize.QuadPart));
    LARGE_INTEGER start;
    start.QuadPart = 0;
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    return bytes;
}

// Widens ASCII text to little-endian UTF-16, a zero byte after each character. The terminator
// isn't added, because the version block has none.
std::vector<BYTE> Utf16Bytes(const char* text) {
    std::vector<BYTE> bytes;
    for (const char* p = text; *p != '\0'; ++p) {
        bytes.push_back(static_cast<BYTE>(*p));
        bytes.push_back(0);
    }
    return bytes;
}

// The version block is 12 UTF-16 characters: the number padded with zeros to 11 digits, then a
// space. That is 24 bytes, and the 4 of the body, written as plain bytes, bring the total to 28.
TEST(PersistStream, SaveWritesTheVersionBlockThenTheBody) {
    struct Case {
        DWORD version;
        const char* block;
    };
    const Case cases[] = {{0, "00000000000 "}, {7, "00000000007 "}, {2147483647u, "02147483647 "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        CPersistedObject object;
        object.version = c.version;
        IStream* stream = SHCreateMemStream(nullptr, 0);
        ASSERT_EQ(object.Save(stream, TRUE), S_OK);
        std::vector<BYTE> expected = Utf16Bytes(c.block);
        for (const char b : std::string("body"))
            expected.push_back(static_cast<BYTE>(b));
        EXPECT_EQ(StreamBytes(stream), expected);
        ULARGE_INTEGER size;
        ASSERT_EQ(object.GetSizeMax(&size), S_OK);
        EXPECT_EQ(size.QuadPart, 28u);

        CPersistedObject loaded;
        LARGE_INTEGER start;
        // StreamBytes left the position at the end, where Load would find no version block.
        start.QuadPart = 0;
        stream->Seek(start, STREAM_SEEK_SET, nullptr);
        ASSERT_EQ(loaded.Load(stream), S_OK);
        // `loaded` keeps its own version at 0, so 7 and 2147483647 can be reported only if they
        // were parsed from the stream.
        EXPECT_EQ(loaded.GetLoadedVersion(), c.version);
        EXPECT_EQ(loaded.readBody, "body");
        stream->Release();
    }
}

TEST(PersistStream, MalformedOrShortVersionBlockIsRefused) {
    // In order: a character that is no digit, a digit where the closing space belongs, a block of
    // 22 bytes instead of 24, and a number above 4294967295 that doesn't fit a DWORD.
    const char* blocks[] = {"0000000000x ", "000000000000", "00000000000", "99999999999 "};
    for (const char* block : blocks) {
        SCOPED_TRACE(block);
        const std::vector<BYTE> bytes = Utf16Bytes(block);
        IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
        CPersistedObject object;
        EXPECT_EQ(object.Load(stream), VFW_E_INVALID_FILE_FORMAT);
        EXPECT_EQ(object.readBody, "");
        stream->Release();
    }
}

TEST(PersistStream, DirtyFlagIsClearedOnlyByASaveAskedToClearIt) {
    CPersistedObject object;
    EXPECT_EQ(object.IsDirty(), S_FALSE);
    object.SetDirty(TRUE);
    IStream* stream = SHCreateMemStream(nullptr, 0);
    // Writes the data but is told not to clear the flag, as when saving a copy, so the object
    // still counts as changed.
    ASSERT_EQ(object.Save(stream, FALSE), S_OK);
    EXPECT_EQ(object.IsDirty(), S_OK);
    ASSERT_EQ(object.Save(stream, TRUE), S_OK);
    EXPECT_EQ(object.IsDirty(), S_FALSE);
    stream->Release();

    // Holds at most 10 bytes, less than the 24 of the version block, so the save must fail.
    IStream* full = Platform::CreateLimitedMemoryStream(nullptr, 0, 10);
    object.SetDirty(TRUE);
    EXPECT_EQ(object.Save(full, TRUE), STG_E_MEDIUMFULL);
    // The clearing was asked for, but a failed save must leave the flag set, or the unsaved
    // changes would go unnoticed.
    EXPECT_EQ(object.IsDirty(), S_OK);
    full->Release();
}

// ---------------------------------------------------------------------------------------------
// Class templates, factories and registration

constexpr CLSID TestFilterClass = {0x2C0F1B6E, 0x51A4, 0x4E0B, {0x9B, 0x1C, 0x4F, 0x3A, 0x8E, 0x11, 0x52, 0x7D}};
// Differs from the filter's id in the last digit of the first field, so a lookup has to compare
// the whole id to tell the two apart.
constexpr CLSID TestPageClass = {0x2C0F1B6F, 0x51A4, 0x4E0B, {0x9B, 0x1C, 0x4F, 0x3A, 0x8E, 0x11, 0x52, 0x7D}};

// Adds no interfaces to those of CUnknown, so the tests can count on a query for IPin to fail.
class CPlainObject : public CUnknown {
public:
    explicit CPlainObject(LPUNKNOWN outer) : CUnknown("plain", outer) {}
};

CUnknown* CreatePlainObject(LPUNKNOWN outer, HRESULT* result) {
    *result = S_OK;
    return new CPlainObject(outer);
}

// Returns an object together with a failing result. The factory must then report the failure and
// also dispose of the object, or the module's object count would stay raised.
CUnknown* CreateFailingObject(LPUNKNOWN outer, HRESULT* result) {
    *result = E_ABORT;
    return new CPlainObject(outer);
}

// A GUID_NULL subtype stands for any subtype of audio.
const AMOVIESETUP_MEDIATYPE AudioPinTypes[] = {{&MEDIATYPE_Audio, &GUID_NULL}};
const AMOVIESETUP_PIN TestPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, AudioPinTypes},
    {u"Output", FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, AudioPinTypes},
};
// The 2 is the number of entries in TestPins. The setup structures hold pointers to one another,
// so they are all constants that last as long as the program.
const AMOVIESETUP_FILTER TestSetup = {&TestFilterClass, u"Test Filter", MERIT_DO_NOT_USE, 2, TestPins};

// The first class carries filter setup and the second none, so registration is tested both for a
// filter and for a class that is just a COM object.
const CFactoryTemplate TestTemplates[] = {
    {u"Test Filter", &TestFilterClass, CreatePlainObject, nullptr, &TestSetup},
    {u"Test Filter", &TestPageClass, CreateFailingObject, nullptr, nullptr},
};

} // namespace

// The test program serves its templates as a module would, so that CoCreateInstance finds them
// through the registry once they are registered.
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    // The function stands outside the unnamed namespace with C linkage, so that it can be found by
    // its plain name at run time. The 2 must match the size of TestTemplates.
    return AMovieDllGetClassObject(TestTemplates, 2, clsid, riid, object);
}

namespace {

TEST(ClassTemplates, FactoryCreatesObjectsAndCountsThemForUnloading) {
    // Taken before anything is created and compared at the end, so the test doesn't depend on what
    // else in the program may be counted.
    const HRESULT unloadBefore = AMovieDllCanUnloadNow();
    IClassFactory* factory = nullptr;
    ASSERT_EQ(AMovieDllGetClassObject(TestTemplates, 2, TestFilterClass, IID_IClassFactory,
                                      reinterpret_cast<void**>(&factory)),
              S_OK);
    // The factory is itself a counted object and keeps the module loaded before it has created
    // anything.
    EXPECT_EQ(AMovieDllCanUnloadNow(), S_FALSE);
    IUnknown* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    void* none = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPin, &none), E_NOINTERFACE);
    // Passing an outer object asks for aggregation, and an aggregated object can be requested only
    // through IUnknown, so IPin is refused.
    EXPECT_EQ(factory->CreateInstance(object, IID_IPin, &none), E_NOINTERFACE);
    // The lock belongs to the module and not to this factory, so it outlasts the Release on the
    // next line.
    factory->LockServer(TRUE);
    factory->Release();
    object->Release();
    EXPECT_EQ(AMovieDllCanUnloadNow(), S_FALSE); // the server lock
    IClassFactory* second = nullptr;
    ASSERT_EQ(
        AMovieDllGetClassObject(TestTemplates, 2, TestPageClass, IID_IClassFactory, reinterpret_cast<void**>(&second)),
        S_OK);
    // Takes off the lock that the first factory set, which works because both share one lock
    // count.
    second->LockServer(FALSE);
    EXPECT_EQ(second->CreateInstance(nullptr, IID_IUnknown, &none), E_ABORT);
    second->Release();
    // Back to the first answer: factories, objects and the lock are gone, and so is the object
    // that came with E_ABORT.
    EXPECT_EQ(AMovieDllCanUnloadNow(), unloadBefore);

    EXPECT_EQ(AMovieDllGetClassObject(TestTemplates, 2, GUID_NULL, IID_IClassFactory, &none),
              CLASS_E_CLASSNOTAVAILABLE);
    // The class is known here, but its factory doesn't offer IPin, so the error differs from that
    // for an unknown class.
    EXPECT_EQ(AMovieDllGetClassObject(TestTemplates, 2, TestFilterClass, IID_IPin, &none), E_NOINTERFACE);
}

TEST(ClassTemplates, ObjectsOutsideTheBaseClassesKeepTheModuleLoadedWhileCounted) {
    const LONG before = CUnknown::ObjectsActive();
    {
        const CLiveObjectCount counted;
        // A copy has to count as an object of its own, since its destructor will take one off.
        // With both alive the total is up by 2, and after the block it is back where it began.
        const CLiveObjectCount copy(counted);
        EXPECT_EQ(CUnknown::ObjectsActive(), before + 2);
        EXPECT_EQ(AMovieDllCanUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(CUnknown::ObjectsActive(), before);
}

// Reads a string value below HKEY_CLASSES_ROOT, the key's default value when `name` is null. A
// missing key and a missing value give different texts, so a test can tell whether the key itself
// exists.
std::string RegistryText(const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing key>";
    char buffer[512] = {};
    DWORD bytes = sizeof buffer;
    const LONG error = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes);
    RegCloseKey(key);
    return error == ERROR_SUCCESS ? std::string(buffer) : "<missing value>";
}

TEST(ClassTemplates, RegistrationMakesClassesCreatableAndUnregistrationRemovesEverything) {
    OrvikTest::CTemporaryFolder folder;
    // Points the registry at a temporary folder. This must come before the first registry call, so
    // that the test starts without the classes and leaves nothing behind.
    setenv("ORVIK_REGISTRY_DIR", folder.Path().c_str(), 1);
    // The text form of TestFilterClass; the two must be changed together.
    const std::string filterKey = "CLSID\\{2C0F1B6E-51A4-4E0B-9B1C-4F3A8E11527D}";

    void* none = nullptr;
    EXPECT_EQ(CoCreateInstance(TestFilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &none),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(AMovieDllRegisterServer2(TestTemplates, 2, TRUE), S_OK);
    EXPECT_EQ(RegistryText(filterKey, nullptr), "Test Filter");
    EXPECT_EQ(RegistryText(filterKey + "\\InprocServer32", "ThreadingModel"), "Both");
    char program[4096] = {};
    // readlink writes no terminator. The zeroed buffer and the size less one make sure that there
    // is one.
    ASSERT_GT(readlink("/proc/self/exe", program, sizeof program - 1), 0);
    // The registered server is the running test program itself, which is why the class can later
    // be created through its own DllGetClassObject.
    EXPECT_EQ(RegistryText(filterKey + "\\InprocServer32", nullptr), program);
    EXPECT_EQ(RegistryText("Filter\\{2C0F1B6E-51A4-4E0B-9B1C-4F3A8E11527D}", nullptr), "Test Filter");
    EXPECT_EQ(RegistryText(filterKey + "\\Pins\\Output", "ConnectsToPin"), "Input");
    // The missing value is the expected answer: it shows that the key for the audio type with any
    // subtype exists but holds no default value. An absent key would read "<missing key>".
    EXPECT_EQ(RegistryText(filterKey + "\\Pins\\Input\\Types\\{73647561-0000-0010-8000-00AA00389B71}\\"
                                       "{00000000-0000-0000-0000-000000000000}",
                           nullptr),
              "<missing value>");
    EXPECT_EQ(RegistryText("CLSID\\{2C0F1B6F-51A4-4E0B-9B1C-4F3A8E11527D}\\InprocServer32", "ThreadingModel"), "Both");

    IUnknown* object = nullptr;
    // The same call that failed before registration now goes from the registry to this program's
    // class templates and its factory.
    ASSERT_EQ(CoCreateInstance(TestFilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    object->Release();

    // FALSE unregisters. Afterwards both the class key and the filter entry must be gone, and
    // creation must fail as it did at the start.
    ASSERT_EQ(AMovieDllRegisterServer2(TestTemplates, 2, FALSE), S_OK);
    EXPECT_EQ(RegistryText(filterKey, nullptr), "<missing key>");
    EXPECT_EQ(RegistryText("Filter\\{2C0F1B6E-51A4-4E0B-9B1C-4F3A8E11527D}", nullptr), "<missing key>");
    EXPECT_EQ(CoCreateInstance(TestFilterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &none),
              REGDB_E_CLASSNOTREG);
    unsetenv("ORVIK_REGISTRY_DIR");
}

} // namespace
