// TablePackage: a package folder in a temp dir holding tables under their MD5 names.
#pragma once

#include <string>

#include "platform/native/common/Easy.hpp"
#include "resources/TempDir.hpp"
#include "resources/tables/DataManager.hpp"

namespace tarvix::resources::testing {

class TablePackage {
public:
    TablePackage() {
        native::Easy::SetCacheState(false);
        native::Easy::SetAPKPath(dir.path().string());
        DataManager::ResetForTests();
    }
    ~TablePackage() { DataManager::ResetForTests(); }

    // Stores `text` as the package file of the plain path `name`.
    void add(const std::string& name, const std::string& text) const {
        WriteFileBytes(dir.file(native::Easy::MD5String(name)), text);
    }

    TempDir dir;
};

// A table with every value type, two columns named alike and a commented column.
inline const char* kTypedTable =
    "Id:i32,U8:u8,I8:i8,Flag:bool,Rate:float,Text,#Note,Big:u64,Dup:i16,Dup:string\n"
    "1,200,-56,2,0.5,one,hidden,18446744073709551615,7,first\n"
    "2,,,,,,,,,\n"
    "3,0,127,false,0.1,\"three, quoted\",x,0,-7,last\n";

}  // namespace tarvix::resources::testing
