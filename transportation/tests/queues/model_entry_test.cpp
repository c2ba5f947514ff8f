// The model-document entries of the queueing and mode-choice capabilities
// agree with their distribution records and fill their explanations from a
// solve of their worked examples.
#include <gtest/gtest.h>

#include "../support/model_entries.h"

namespace transport::testing {
namespace {

const char* const kEntries[] = {
    "queueing/transport_mm1_queue",
    "queueing/transport_md1_queue",
    "queueing/transport_mmc_queue",
    "queueing/transport_erlang_b_blocking",
    "queueing/transport_fifo_queue_simulation",
    "mode_choice/transport_logit_mode_shares",
    "mode_choice/transport_logit_from_attributes",
    "mode_choice/transport_logit_elasticities",
    "mode_choice/transport_logsum_user_benefit",
    "mode_choice/transport_nested_logit",
};

TEST(ModelEntries, AgreeWithTheRecordsAndFillTheirExplanations) {
  for (const char* name : kEntries) expect_model_entry_agrees(name);
}

}  // namespace
}  // namespace transport::testing
