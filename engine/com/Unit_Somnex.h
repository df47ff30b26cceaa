#pragma once
// The engine object base (TSomnex with its EngineParams).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"
#include "platform/com/ComObject.h"
#include "somnex/Somnex.h"

namespace somnex {

using TEngineParams = std::vector<std::string>;

// Copies the host's list: Last + 1 entries, a null entry giving an empty text.
TEngineParams CopyParams(const char* const* Params, int32_t Last);

// The common base of every engine object, over the interface chain Itf (ISomnex or one of its
// extensions).
template <class Itf>
class TSomnexOf : public plat::ComImpl<Itf> {
public:
    void SetParams(const char* const* Params, int32_t Last) override {
        EngineParams = CopyParams(Params, Last);
    }

    TEngineParams EngineParams;

protected:
    bool Answers(const IID& iid) const override {
        return plat::AnswersOneOf(iid, {IID_IUnknown, IID_ISomnex});
    }
};

class TSomnex final : public TSomnexOf<ISomnex> {};

} // namespace somnex
