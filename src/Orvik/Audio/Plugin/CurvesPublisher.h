// The publication of a core's output curves into their holders, each table copied once.
#pragma once

#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Core/Assign.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/Math/FunctionsCombination.h"

#include <cstdint>
#include <memory>
#include <typeinfo>

namespace Orvik::Audio::Plugin {

// Stores a core's curves into their holders. A curve that is a combination borrowing two of the
// core's own output curves (an analyzer's average or maximum of its channels) is held as a
// combination borrowing those curves' holder copies, rather than one owning a further copy of each
// table: every table is then copied once per publication. Its readers see no difference: they
// receive clones, and a clone of a combination owns clones of its members. The holder of such a
// combination shows what the holders of its members hold, which is what the core's combination
// computes as long as the core marks every curve it changes dirty. Its combine function is a copy
// kept here, brought to the core's in place.
//
// For a core that allows it (DSP::IExchangeableOutputCurves) a curve is not even copied: the holder
// trades its table with the core's (Core::TIExchange, when both are of one class and layout), so the
// holder takes the new points and the core gets back an earlier table, which it rewrites before it
// flags the curve again. Exchanges come after every copy of a publication, as a copy may read
// another curve.
// A core that counts its bindings (DSP::IExchangeableOutputCurves) spares the look into its
// combinations: while its count stays, a combination found borrowing keeps borrowing the same
// members with the same combine function, and while no holder has been stored into since the
// borrowing holders were last pointed, they need no pointing either. A publication that flags the
// same curves as the one before, under the same count, with no holder stored into meanwhile by
// another hand, repeats its moves without reading a curve or asking the core for anything but
// its flags: the exchanges (each through the pair of tables formed when it was first made) and
// the copies.
// Runs under the holders' lock; once the holders have grown to the curves' sizes it allocates
// nothing.
class CCurvesPublisher {
public:
    using CHolders = TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;

    // For `count` curves, as many as the holders. With `exchange` the core's curves may be
    // exchanged with their holders' copies.
    CCurvesPublisher(int count, bool exchange);
    ~CCurvesPublisher() = default;
    CCurvesPublisher(const CCurvesPublisher&) = delete;
    CCurvesPublisher& operator=(const CCurvesPublisher&) = delete;

    // Reads and clears the core's flags of its curves and stores each flagged curve into its
    // holder, then points every holder that borrows at its members' current copies. `bindings` is
    // the core's count of its curves' bindings, 0 when it counts none: under the same count the
    // flags are the ones found before. Notifies nothing (NotifyStored does).
    void Publish(DSP::IFilter& core, CHolders& holders, std::uint64_t bindings);
    // Notifies the holder of each curve the last Publish found flagged, in the curves' order.
    void NotifyStored(CHolders& holders);

private:
    // Whether the core's flag of one curve was set; it is clear now. `plain` is the same flag when
    // it is exactly a Core::CDirty, which is then read and cleared without a virtual call (null
    // otherwise); kPlain: it is known to be.
    template <bool kPlain> static bool TakeDirty(Core::IDirty* flag, Core::CDirty* plain) {
        if (kPlain || plain != nullptr) {
            const bool dirty = plain->CDirty::IsDirty();
            plain->CDirty::ClearDirty(); // a store without a branch: clearing a clear flag changes nothing
            return dirty;
        }
        const bool dirty = flag->IsDirty();
        if (dirty)
            flag->ClearDirty();
        return dirty;
    }

    // An object seen as exchangeable, found again only when the object or its class changes.
    struct SExchangeView {
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        Core::TIExchange<Math::IFunction>* exchange = nullptr;
    };

    struct SPlan {
        const Math::IFunction* source = nullptr;                  // the core's curve last seen
        const std::type_info* type = nullptr;                     // its class then
        const Math::CFunctionsCombination* combination = nullptr; // the source as a combination, else null
        int first = -1;                                           // the borrowed curves, while borrowing
        int second = -1;
        bool borrowing = false;
        std::uint64_t bindings = 0;                     // the core's count of bindings when planned, 0 when not counted
        const Math::IFunction* heldSeen = nullptr;      // the holder's object last seen
        Math::CFunctionsCombination* held = nullptr;    // it as a combination (the holder made it), else null
        std::unique_ptr<Math::IBinaryFunction> combine; // a copy of the core's combine function, once set
        Core::TIAssign<Math::IBinaryFunction>* combineAssign = nullptr; // it seen as assignable, else null
        bool exchanging = false;                                        // stored by exchange when last stored
        SExchangeView sourceView;                                       // the core's curve
        SExchangeView heldView;                                         // the holder's object
        Core::SExchangePair pair; // the holder's table and the core's, when last exchanged
    };

    // One move of a steady publication: curve `index` copied from `source`, or exchanged through
    // the pair. Kept side by side, so that a steady publication reads no plan.
    struct SSteadyMove {
        int index = 0;
        const Math::IFunction* source = nullptr;
        Core::SExchangePair pair; // no exchange function for a copy
    };

    // Finds the core's flags of its first m_count curves again.
    void FindFlags(DSP::IFilter& core);
    // Takes the `count` flags into `dirty` (TakeDirty, kPlain when every one is plain) and returns
    // whether any differs from `kept`. Through arguments rather than members, which each store of
    // a flag would make the compiler read again.
    template <bool kPlain>
    static bool TakeFlags(Core::IDirty* const* flags, Core::CDirty* const* plain, int count, unsigned char* dirty,
                          const unsigned char* kept);
    // Stores curve i when m_dirty[i] is not 0, for i below the holders' count, then points every
    // holder that borrows at its members' current copies.
    void Store(const Containers::IConstValueVector<const Math::IFunction&>& curves, CHolders& holders,
               std::uint64_t bindings);
    // Brings the plan of curve `index` to its current source (m_sources) and decides whether it
    // borrows from among the first `count` curves.
    void Plan(int index, int count);
    // Brings the kept copy of the core's combine function to the core's, in place where it can.
    static void CopyCombine(SPlan& plan);
    // Points the holder's combination at the holders of its members and the kept combine function,
    // unless it points at them already.
    void PointBorrowing(SPlan& plan, CHolders& holders, int index);
    // Whether the core allows exchanges and its curve can trade its state.
    bool MayExchange(SPlan& plan) const;
    // Stores the source into the holder by exchange, or as a copy where the two cannot trade;
    // true for an exchange, whose pair the plan keeps.
    static bool Exchange(SPlan& plan, CHolders::CItem& holder);
    // Points every borrowing holder among the first `count` ones, unless nothing was `planned`
    // anew and no holder has been stored into since they were last pointed.
    void PointAll(CHolders& holders, int count, bool planned);
    // A publication like the one kept (KeepSteady), its flags found alike: the same count of
    // bindings, no holder stored into by another hand. Makes the moves kept, without reading or
    // planning any curve, and returns true; false, having done nothing, for any other.
    bool StoreSteady(CHolders& holders, std::uint64_t bindings);
    // Keeps this publication's moves for StoreSteady, under `bindings` (0: keeps none).
    void KeepSteady(std::uint64_t bindings, int count);

    int m_count;
    bool m_exchange;
    std::unique_ptr<SPlan[]> m_plans;
    std::unique_ptr<const Math::IFunction*[]> m_sources; // the core's curves, read once per publication
    std::unique_ptr<Core::IDirty*[]> m_flags;            // the core's flags
    std::unique_ptr<Core::CDirty*[]> m_plainFlags;       // each as a plain flag, else null (TakeDirty)
    std::uint64_t m_flagsBindings = 0;                   // the count they were found under, 0 for none
    bool m_allPlain = false;                             // every flag found is plain
    std::unique_ptr<unsigned char[]> m_dirty;            // the flags as the last Publish read them
    std::uint64_t m_pointedStores = 0;                   // the holders' count of stores when last pointed
    const void* m_pointedHolders = nullptr;              // the first holder then
    // The publication kept for StoreSteady: its count of bindings (0: none kept), its curves, the
    // flags it read and its moves.
    std::uint64_t m_steadyBindings = 0;
    int m_steadyCount = 0;
    std::unique_ptr<unsigned char[]> m_steadyDirty;
    std::unique_ptr<SSteadyMove[]> m_steadyMoves; // the copies, then the exchanges
    int m_steadyMovesCount = 0;
    int m_steadyCopies = 0;
};

} // namespace Orvik::Audio::Plugin
