#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "workspace/writing_record/view.h"

namespace workspace::parts {

// The writing record view of the place the workspace is at, with the workspace's subscription to
// what it reports; made on arrival, dropped on leaving the place.
struct WritingRecord {
    struct Shown {
        vorn::Entity<writing_record::WritingRecordView> view;
        vorn::Subscription subscription;
    };
    std::optional<Shown> shown;
};

}  // namespace workspace::parts
