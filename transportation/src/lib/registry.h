#pragma once
// The transportation model's record: the distribution document loaded once
// per process, with the model's dispatcher as its native runner.
#include "pack/pack.h"

namespace transport {

// The model record, built on first use and never freed; every call returns
// the same record. When the embedded document cannot be read, the calling
// thread stops with an InternalDefect ("the bundled model data is valid: ..."),
// which a worker can catch; the next call tries again.
const qv::pack::Pack& model_accessor();

// The record when it has been built; null before. For callers that test the
// guard before deciding to build.
const qv::pack::Pack* model_pack_if_built();

}  // namespace transport
