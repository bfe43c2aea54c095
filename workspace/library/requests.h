#pragma once

#include "workspace/library/library.h"

namespace workspace::library {

// The library's two requests: each reads what this computer kept, asks the service, keeps and
// applies the answer. The returned task is the request's handle; dropping it cancels the request.
struct Requests {
    static vorn::Task<void> request_projects(Library& library, vorn::Context<Library>& cx);
    static vorn::Task<void> request_pages(Library& library, ProjectId project, vorn::Context<Library>& cx);
};

}  // namespace workspace::library
