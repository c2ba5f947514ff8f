// The model-document entries of these capabilities agree with their
// distribution records and fill their explanations from a solve.
#include <gtest/gtest.h>

#include "../support/model_entries.h"

namespace transport::testing {
namespace {

const char* const kEntries[] = {
    "traffic_signals/transport_yellow_change_interval",
    "traffic_signals/transport_webster_optimum_cycle",
    "traffic_signals/transport_signal_green_splits",
    "traffic_signals/transport_signal_queue_uniform_delay",
    "traffic_signals/transport_signal_queue_shockwave",
    "highway_geometry/transport_sag_curve_headlight",
    "highway_geometry/transport_crest_curve_sight_distance",
    "highway_geometry/transport_crest_curve_length",
    "highway_geometry/transport_passing_sight_distance",
};

TEST(ModelEntries, AgreeWithTheRecordsAndFillTheirExplanations) {
  for (const char* name : kEntries) expect_model_entry_agrees(name);
}

}  // namespace
}  // namespace transport::testing
