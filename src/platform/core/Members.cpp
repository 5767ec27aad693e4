// MemberTable: declaration-ordered storage and the by-name overload lists.
#include "platform/core/Members.hpp"

namespace tarvix::core {

// Keeps each member in its own heap allocation and indexes it by name, so the pointers in the
// overload lists stay valid as the table grows.
const MemberInfo& MemberTable::Add(MemberInfo member) {
    if (member.name.empty()) throw Exception(ExceptionKind::Argument, "a member needs a name");
    m_members.push_back(std::make_unique<MemberInfo>(std::move(member)));
    const MemberInfo& added = *m_members.back();
    m_byName[added.name].push_back(&added);
    return added;
}

std::span<const MemberInfo* const> MemberTable::Find(std::string_view name) const {
    auto found = m_byName.find(name);
    if (found == m_byName.end()) return {};
    // The span views the stored list, so adding another overload of that name can invalidate it.
    return found->second;
}

}  // namespace tarvix::core
