"""Where a process's resident memory lies, from /proc/PID/smaps: each mapping's resident size summed
into the parts that tell who holds it, for the end-to-end measures."""

import os
import re

# Mesa's libraries: the GL and EGL dispatch, the software renderer (llvmpipe, with LLVM inside it
# or beside it) and what they load only for it.
mesa = re.compile(r"/(libGL|libGLX|libEGL|libGLdispatch|libgbm|libglapi|libgallium|swrast_dri|[a-z0-9_]+_dri|libLLVM|"
                  r"libdrm|libelf|libz3|libsensors|libxshmfence|libwayland)[^/]*$")
fonts = re.compile(r"\.(ttf|otf|ttc|pfb|woff2?)$|fontconfig|/fonts/", re.IGNORECASE)


def part_of(name, executable, permissions):
    """The part a mapping's memory belongs to, by the mapping's name; the program's own mappings
    by what they hold: its code, its read-only data (the files it embeds, and the data relocated at
    start, which is its own), or the data it writes."""
    if name == "[heap]":
        return "heap"
    if name.startswith("[stack"):
        return "stacks"
    if name.startswith("[anon:") or name == "":
        return "anonymous maps"
    if name.startswith("["):
        return "kernel"
    if name == executable:
        if "x" in permissions:
            return "the program: code"
        return "the program: data" if "w" in permissions else "the program: read-only data"
    if name.startswith("/memfd:") or name.startswith("/dev/shm") or name.startswith("/SYSV"):
        return "shared memory"
    if mesa.search(name):
        return "Mesa"
    if fonts.search(name):
        return "fonts"
    if "/mesa_shader_cache" in name or "shader-cache" in name:
        return "shader cache"
    return "other libraries and files"


def resident_parts(pid):
    """The resident kB of each part, and of each part's own (anonymous) pages beside its file pages."""
    # A program rebuilt while it runs maps a file that is gone: its name then ends in " (deleted)".
    executable = os.readlink(f"/proc/{pid}/exe").removesuffix(" (deleted)")
    parts = {}
    name, permissions = "", ""
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = " ".join(fields[5:]) if len(fields) > 5 else ""
                name = name.removesuffix(" (deleted)")
                permissions = fields[1]
            elif fields[0] in ("Rss:", "Anonymous:"):
                entry = parts.setdefault(part_of(name, executable, permissions), {"Rss:": 0, "Anonymous:": 0})
                entry[fields[0]] += int(fields[1])
    return {part: (kb["Rss:"], kb["Anonymous:"]) for part, kb in parts.items()}


def resident_lines(pid):
    """The parts, largest first, as lines: resident MB and how much of it is the process's own."""
    parts = sorted(resident_parts(pid).items(), key=lambda item: -item[1][0])
    total = sum(rss for rss, _ in dict(parts).values())
    lines = [f"resident {total / 1024:.1f} MB by mapping:"]
    for part, (rss, anonymous) in parts:
        lines.append(f"  {part:<28} {rss / 1024:6.1f} MB ({anonymous / 1024:.1f} MB its own)")
    return lines
