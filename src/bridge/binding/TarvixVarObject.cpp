// TarvixVarObject: the fallback metatables, member reads and writes, and the member tables.
#include "bridge/binding/TarvixVarObject.hpp"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "bridge/marshal/LuaCSFunctionObject.hpp"
#include "bridge/marshal/LuaClassObject.hpp"
#include "bridge/marshal/ObjectCache.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Dictionary.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/List.hpp"

namespace tarvix::bridge {

namespace {

using NameMap = std::unordered_map<std::string, TarvixVarObject::MemberList>;

// The member tables of every type looked up so far, shared by all states. Built once per type and
// never changed afterwards, so a found list stays valid without the lock.
struct MemberCache {
    std::mutex lock;                                                        // guards `types`
    std::unordered_map<const core::Type*, std::unique_ptr<NameMap>> types;  // type → name → overloads
};

// The local static is built by whichever call comes first, with the language serialising threads
// that arrive together, so a lookup made during static initialization also finds a working cache.
MemberCache& memberCache() {
    static MemberCache cache;
    return cache;
}

// Declared members of `type`, then those of its bases, each in declaration order.
void CollectTypeMembers(const core::Type& type, NameMap& membersMap) {
    // Walking from the type up to its bases puts a derived member ahead of the base member it
    // hides. With Foo(int) in a class and Foo(string) in its base, the list for Foo is the class's
    // own first, then the base's; callers that take front() and the overload search both rely on
    // this order.
    for (const core::Type* level = &type; level; level = level->Base())
        if (const core::MemberTable* members = level->Members())
            for (const auto& member : members->All()) membersMap[member->name].push_back(member.get());
}

[[noreturn]] void failMissing(const std::string& key) {
    throw core::Exception(core::ExceptionKind::Argument, "Can't find " + key);
}

// A dictionary whose keys are text.
core::DictionaryBase* textDictionary(core::Object& self) {
    auto* dictionary = dynamic_cast<core::DictionaryBase*>(&self);
    // Type descriptors are compared by address, which needs one descriptor per type. Any other key
    // type answers null, so a string read on such a dictionary goes straight to its members.
    return dictionary && &dictionary->KeyType() == &core::TypeOf<std::string>() ? dictionary : nullptr;
}

// An integer as a key of the dictionary's key type.
core::Var integerKey(const core::DictionaryBase& dictionary, int32_t index) {
    const core::Type& keyType = dictionary.KeyType();
    // An enumeration key is made directly from the number; every other key type goes through
    // changeType, so that the lookup compares keys of the dictionary's own type and not a 32-bit
    // integer.
    if (keyType.Kind() == core::TypeKind::Enumeration) return core::Var::Enum(keyType, index);
    return TarvixObject::changeType(core::Var(index), keyType);
}

core::Var entryOf(const core::DictionaryBase& dictionary, const core::Var& key) {
    // A missing key leaves the value null instead of raising. Callers therefore can't tell an
    // absent entry from one stored as null.
    core::Var value;
    dictionary.TryGetValue(key, value);
    return value;
}

int answer(lua_State* L, const core::Var& value) {
    TarvixObject::pushVar(L, value);
    return TarvixObject::ok(L, 1);
}

void pushMethod(lua_State* L, core::Object& self, const TarvixVarObject::MemberList& overloads) {
    // The wrapper keeps a counted reference to the object and its own copy of the overload list,
    // so a script may store the method and call it after its last other reference to the object is
    // gone. Each read of a method makes a new function object.
    auto wrapper = std::make_shared<const TarvixVarObject::MethodWrapper>(
        TarvixVarObject::MethodWrapper{.self = core::Ref<core::Object>(&self), .mis = overloads});
    auto function =
        core::MakeRef<LuaCSFunctionObject>([wrapper](lua_State* state) { return wrapper->invoke(state); });
    TarvixObject::pushObject(L, function.get());
}

// Builds one metatable and stores it in the registry under the given name. Each setfield pops the
// value it stores, the last one the table itself, so the stack ends as it began.
void registerMetatable(lua_State* L, const char* name,
                       std::initializer_list<std::pair<const char*, LuaCSFunction>> checked) {
    lua_newtable(L);
    TarvixState* state = TarvixState::get(L);
    for (auto [field, function] : checked) {
        // These handlers answer true and results, or false and a text, so they need the check
        // closure that pushCSFunction puts around them to turn that answer into plain results or a
        // Lua error.
        state->pushCSFunction(L, function);
        lua_setfield(L, -2, field);
    }
    // The collector ignores what a finalizer returns, so luaGC goes in as a plain C function.
    lua_pushcfunction(L, &TarvixObject::luaGC);
    lua_setfield(L, -2, "__gc");
    lua_setfield(L, LUA_REGISTRYINDEX, name);
}

// The value at 3 converted for a member of type `type` (untyped when the member names none).
core::Var memberValue(lua_State* L, const core::Type* type) {
    return type ? TarvixObject::checkVar(L, 3, *type) : TarvixObject::checkVar(L, 3);
}

// The object at 1 handed, under the result convention, to the handler of its key's kind: a number
// (as a 32-bit integer), a string, or any other value.
template <class OnInteger, class OnText, class OnOther>
int byKey(lua_State* L, OnInteger&& onInteger, OnText&& onText, OnOther&& onOther) {
    // The guard encloses the fetch of self and the handler alike, so an exception from either
    // becomes a false answer and doesn't unwind through Lua's C frames.
    return TarvixObject::guard(L, [&] {
        core::Object& self = *TarvixObject::checkSelf(L);
        // The raw type decides, not lua_isnumber or lua_isstring, which accept each other's
        // values: the key "10" stays text and the key 10 stays an integer.
        switch (lua_type(L, 2)) {
            case LUA_TNUMBER: {
                int32_t index = 0;
                TarvixObject::checkType(L, 2, index);
                return onInteger(self, index);
            }
            case LUA_TSTRING:
                return onText(self, LuaDLL::lua_totext(L, 2));
            default:
                return onOther(self);
        }
    });
}

}  // namespace

void TarvixVarObject::init(lua_State* L) {
    registerMetatable(L, "TarvixVarObject", {{"__index", &luaIndex}, {"__newindex", &luaNewIndex}});
    // The registry name has to be the one ObjectCache derives for LuaCSFunctionObject, since the
    // function objects made by pushMethod get their metatable, and with it __call, through that
    // name.
    registerMetatable(L, ObjectCache::getAQName(LuaCSFunctionObject::StaticType()).c_str(),
                      {{"__call", &methodWrapper}});
}

const core::Type& TarvixVarObject::getType(const core::Object& o) {
    // For a class object the lookup must use the class it carries; its own run-time type would
    // offer the members of the wrapper.
    if (const auto* classObject = dynamic_cast<const LuaClassObject*>(&o)) return *classObject->GetClsType();
    return o.GetType();
}

const TarvixVarObject::MemberList& TarvixVarObject::GetCacheMembers(const core::Type& type,
                                                                    std::string_view key) {
    // A lasting empty list lets a miss return a reference like a hit does.
    static const MemberList none;
    MemberCache& cache = memberCache();
    const NameMap* members = nullptr;
    {
        // The lock covers both the search and the building of the table, so two threads asking for
        // a new type can't both fill it. The mutex is not recursive: nothing called while
        // collecting may come back here. Members added to a type after its first lookup are not
        // seen.
        std::lock_guard<std::mutex> hold(cache.lock);
        std::unique_ptr<NameMap>& entry = cache.types[&type];
        if (!entry) {
            entry = std::make_unique<NameMap>();
            CollectTypeMembers(type, *entry);
        }
        members = entry.get();
    }
    // The search runs without the lock because the name table is complete by now and is only read
    // from here on.
    auto found = members->find(std::string(key));
    return found == members->end() ? none : found->second;
}

int TarvixVarObject::luaIndex(lua_State* L) {
    return byKey(
        L, [L](core::Object& self, int32_t index) { return indexInt(L, self, index); },
        [L](core::Object& self, const std::string& key) { return indexString(L, self, key); },
        [L](core::Object& self) { return indexObject(L, self, TarvixObject::checkObj(L, 2)); });
}

int TarvixVarObject::luaNewIndex(lua_State* L) {
    return byKey(
        L, [L](core::Object& self, int32_t index) { return newindexInt(L, self, index); },
        [L](core::Object& self, const std::string& key) { return newindexString(L, self, key); },
        [L](core::Object& self) {
            // The value is read untyped here, and newindexObject converts it once it knows the
            // dictionary's value type.
            return newindexObject(L, self, TarvixObject::checkVar(L, 2), TarvixObject::checkVar(L, 3));
        });
}

int TarvixVarObject::methodWrapper(lua_State* L) {
    return TarvixObject::guard(L, [L] {
        // A null object and an object of another class both leave the cast null and end in the
        // same error.
        auto* function = dynamic_cast<LuaCSFunctionObject*>(TarvixObject::checkObj(L, 1));
        if (!function)
            throw core::Exception(core::ExceptionKind::NullReference, "expect function, but get null");
        return function->Invoke(L);
    });
}

int TarvixVarObject::indexString(lua_State* L, core::Object& self, const std::string& key) {
    // Entries come before members: in a text dictionary with an entry "Count", reading Count gives
    // the entry. A missing or null entry falls through to the members, and raises if there is none
    // of that name either.
    if (core::DictionaryBase* dictionary = textDictionary(self)) {
        core::Var entry = entryOf(*dictionary, core::Var(key));
        if (!entry.IsNull()) return answer(L, entry);
    }
    const MemberList& members = GetCacheMembers(getType(self), key);
    if (members.empty()) failMissing(key);
    // The first member decides the kind for the whole name, so an own field hides a base method of
    // the same name.
    const core::MemberInfo& member = *members.front();
    switch (member.kind) {
        case core::MemberKind::Field:
        case core::MemberKind::Property:
            if (!member.get)
                throw core::Exception(core::ExceptionKind::InvalidOperation,
                                      "property " + key + " is write only");
            return answer(L, member.get(&self));
        case core::MemberKind::Method:
            // The whole list is passed on, not just the first member, because the overload can be
            // chosen only when the script calls with its arguments.
            pushMethod(L, self, members);
            return TarvixObject::ok(L, 1);
        default:
            return TarvixObject::ok(L);
    }
}

int TarvixVarObject::indexInt(lua_State* L, core::Object& self, int32_t index) {
    // The index reaches the list as the script wrote it, with no shift from Lua's counting from 1.
    // A type that is both list and dictionary is treated as a list.
    if (auto* list = dynamic_cast<core::ListBase*>(&self)) return answer(L, list->GetValue(index));
    if (auto* dictionary = dynamic_cast<core::DictionaryBase*>(&self))
        return answer(L, entryOf(*dictionary, integerKey(*dictionary, index)));
    return 0;
}

int TarvixVarObject::indexObject(lua_State* L, core::Object& self, core::Object* key) {
    auto* dictionary = dynamic_cast<core::DictionaryBase*>(&self);
    if (!dictionary) return 0;
    return answer(L, entryOf(*dictionary, core::Var(key)));
}

int TarvixVarObject::newindexString(lua_State* L, core::Object& self, const std::string& key) {
    // A dictionary takes every write under a string key as an entry, so the members of a
    // dictionary can't be assigned this way.
    if (auto* dictionary = dynamic_cast<core::DictionaryBase*>(&self)) {
        dictionary->SetValue(core::Var(key), memberValue(L, &dictionary->ValueType()));
        return TarvixObject::ok(L);
    }
    const MemberList& members = GetCacheMembers(getType(self), key);
    if (members.empty()) failMissing(key);
    const core::MemberInfo& member = *members.front();
    switch (member.kind) {
        case core::MemberKind::Event:
            return TarvixObject::error(L, "Event can't set");
        case core::MemberKind::Method:
            return TarvixObject::error(L, "Method can't set");
        case core::MemberKind::Field:
        case core::MemberKind::Property:
            if (!member.set)
                throw core::Exception(core::ExceptionKind::InvalidOperation,
                                      "property " + key + " is read only");
            // The value is converted to the member's declared type before the setter runs, so a
            // failed conversion leaves the object unchanged.
            member.set(&self, memberValue(L, member.type));
            return TarvixObject::ok(L);
        default:
            return TarvixObject::ok(L);
    }
}

int TarvixVarObject::newindexInt(lua_State* L, core::Object& self, int32_t index) {
    // List and dictionary are tried in the same order as in indexInt, so a value written under a
    // number is read back from the same place.
    if (auto* list = dynamic_cast<core::ListBase*>(&self)) {
        list->SetValue(index, memberValue(L, &list->ElementType()));
    } else if (auto* dictionary = dynamic_cast<core::DictionaryBase*>(&self)) {
        dictionary->SetValue(integerKey(*dictionary, index), memberValue(L, &dictionary->ValueType()));
    }
    return TarvixObject::ok(L);
}

int TarvixVarObject::newindexObject(lua_State* L, core::Object& self, const core::Var& key,
                                    const core::Var& value) {
    if (auto* dictionary = dynamic_cast<core::DictionaryBase*>(&self))
        dictionary->SetValue(key, TarvixObject::changeType(value, dictionary->ValueType()));
    return TarvixObject::ok(L);
}

}  // namespace tarvix::bridge
