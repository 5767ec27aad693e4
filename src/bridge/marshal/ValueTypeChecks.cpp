// ValueTypeChecks: the failure of a value-record argument that carries no object.
#include "bridge/marshal/ValueTypeChecks.hpp"

#include <string>

namespace tarvix::bridge::detail {

void throwNoValueRecord(int pos) {
    throw core::Exception(core::ExceptionKind::NullReference,
                          "arg " + std::to_string(pos) + " carries no value record");
}

}  // namespace tarvix::bridge::detail
