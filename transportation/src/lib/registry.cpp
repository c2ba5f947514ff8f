#include "lib/registry.h"

#include <string>

#include "lib/once_record.h"
#include "procedures/dispatch.h"
#include "text/error.h"

namespace transport {

namespace {

OnceRecord<qv::pack::Pack> model_pack;

qv::pack::Pack init_model_pack() {
  qv::TextResult<qv::pack::Pack> loaded = qv::pack::load_pack();
  if (!loaded.ok()) {
    // The document is part of the program: a failure is a defect of the build.
    std::string message = "the bundled model data is valid: ";
    qv::append_debug_quoted(message, loaded.error());
    throw qv::InternalDefect(message);
  }
  qv::pack::Pack pack = std::move(loaded).value();
  pack.native_runner = &native_dispatch;  // the loader leaves the slot empty
  return pack;
}

}  // namespace

const qv::pack::Pack& model_accessor() { return model_pack.get(init_model_pack); }

const qv::pack::Pack* model_pack_if_built() { return model_pack.if_complete(); }

}  // namespace transport
