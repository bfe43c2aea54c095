#pragma once

// A recent-files list as GTK applications leave it: two entries of other applications, one with
// groups and a private flag, the href escaped the way GLib escapes it.

#include <string_view>

namespace vorn_linux::testing {

inline constexpr std::string_view gtk_recent_list = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/w/notes%20%C3%A9t%C3%A9.md" added="2024-03-01T09:00:00.123456Z" modified="2024-03-02T10:00:00.654321Z" visited="2024-03-01T09:00:00.123456Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/markdown"/>
        <bookmark:groups>
          <bookmark:group>gedit</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="gedit" exec="&apos;gedit %u&apos;" modified="2024-03-02T10:00:00.654321Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="file:///home/w/pictures/cat&amp;dog.png" added="2024-02-01T08:00:00Z" modified="2024-02-01T08:00:00Z" visited="2024-02-01T08:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="image/png"/>
        <bookmark:applications>
          <bookmark:application name="Image Viewer" exec="&apos;eog %u&apos;" modified="2024-02-01T08:00:00Z" count="1"/>
        </bookmark:applications>
        <bookmark:private/>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

}  // namespace vorn_linux::testing
