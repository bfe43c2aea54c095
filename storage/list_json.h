#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/records.h"

// The JSON form of the kept lists: a compact array of records with their members in the service's
// order, optional members written as null. The readers are strict about the members they name
// (present once, of their type; optional ones may be missing or null), ignore members they do not
// name, and refuse anything after the array but white space. Errors are the reader's or writer's
// message.
namespace storage::list_json {

std::expected<std::string, std::string> write_projects(std::span<Project const> projects);
std::expected<std::string, std::string> write_pages(std::span<Page const> pages);

std::expected<std::vector<Project>, std::string> read_projects(std::string_view text);
std::expected<std::vector<Page>, std::string> read_pages(std::string_view text);

}  // namespace storage::list_json
