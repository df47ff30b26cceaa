#include "engine/com/Unit_Somnex.h"

namespace somnex {

TEngineParams CopyParams(const char* const* Params, int32_t Last) {
    TEngineParams list;
    if (!Params || Last < 0) return list;
    // Our own copy of the addresses first: the host may reuse its array once we return.
    std::vector<const char*> addresses(Params, Params + static_cast<size_t>(Last) + 1);
    list.reserve(addresses.size());
    for (const char* p : addresses) list.emplace_back(p ? p : "");
    return list;
}

} // namespace somnex
