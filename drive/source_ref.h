#pragma once
// From a constraint's SourceRef to the record as a traced compile read it
// (RunState::letti): its text and the byte offsets of its keyword and fields,
// which a front end turns into file and line.

#include "drive/route.h"
#include "model/run_state.h"

namespace scenario::drive {

// The record `ref` came from; nullptr when the compile was not traced or no
// record read matches.
const RecordLetto* traced_record(const RunState& s, const SourceRef& ref);

}  // namespace scenario::drive
