#!/bin/bash
# Checks the include graph of the rooms, file by file at any depth: every
# C++ file of the source folder belongs to the room its path begins with, and
# includes only what that room may. Inner rooms never include outer ones:
#
#   core/                     the core only, and no Qt
#   app/                      the core and app/, and no Qt
#   ports/jack/port_process/  what the port process links: the core, app/,
#                             its own folder, the sounding notes' library
#                             (ports/sounding_notes.h) and headers of ports/
#                             that need nothing linked (no .cpp of their name);
#                             no Qt
#   ports/                    the core, app/ and ports/, and no Qt
#   frontends/qt/             everything below it, never frontends/win32/
#   frontends/win32/          everything below it, never frontends/qt/; no Qt
#   tests/ROOM/...            what ROOM may, and the tests' shared helpers
#
# The first rule whose prefix a file's path begins with is its room, so a new
# file in a new subfolder is checked without touching this script; a file no
# rule claims fails. An include is read from the source folder (the path all
# targets include from) or, without a folder in it, from the file's own.
#
#   tests/room_includes.sh SOURCE-FOLDER
set -u
cd "${1:?usage: room_includes.sh SOURCE-FOLDER}" || exit 1

# PREFIX | what it may include (prefixes; "!" forbids first) | qt-free?
below_frontends="core/ app/ ports/"
rules=(
    "core/|core/|qt-free"
    "app/|core/ app/|qt-free"
    "ports/jack/port_process/|core/ app/ ports/jack/port_process/ ports/sounding_notes.h header-only:ports/|qt-free"
    "ports/|core/ app/ ports/|qt-free"
    "frontends/qt/|$below_frontends frontends/qt/|"
    "frontends/win32/|$below_frontends frontends/win32/|qt-free"
    "tests/core/|core/ tests/core/ tests/|qt-free"
    "tests/app/|core/ app/ tests/app/ !tests/frontends/ tests/|qt-free"
    "tests/ports/|core/ app/ ports/ !tests/frontends/ tests/|qt-free"
    "tests/frontends/qt/|$below_frontends frontends/qt/ !tests/frontends/win32/ tests/|"
    "tests/frontends/win32/|$below_frontends frontends/win32/ !tests/frontends/qt/ tests/|qt-free"
    # The Windows test build and its stand-in winmm.dll.
    "tests/windows/|$below_frontends frontends/win32/ !tests/frontends/qt/ tests/|qt-free"
    # The benchmarks, the end-to-end tools and the soak driver measure and
    # play the Qt program.
    "tests/|$below_frontends frontends/qt/ !tests/frontends/win32/ tests/|"
)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

room_of() {  # sets room, allowed and qt_free from the first rule file $1 begins with
    local rule rest
    room=
    for rule in "${rules[@]}"; do
        if [[ $1 == "${rule%%|*}"* ]]; then
            room=${rule%%|*} rest=${rule#*|}
            allowed=${rest%|*} qt_free=${rest##*|}
            return
        fi
    done
}

may_include() {  # whether a file of the allowed list $1 may include the path $2
    local entry
    for entry in $1; do
        case $entry in
            '!'*) [[ $2 == "${entry#!}"* ]] && return 1 ;;
            header-only:*)
                # A header with no source of its name needs nothing linked.
                [[ $2 == "${entry#header-only:}"*.h && ! -e ${2%.h}.cpp ]] && return 0 ;;
            *) [[ $2 == "$entry"* ]] && return 0 ;;
        esac
    done
    return 1
}

mapfile -t files < <(find . \( -path './build*' -o -path './.*' \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
                     sed 's|^\./||' | sort)
declare -A counts
for file in "${files[@]}"; do
    room_of "$file"
    if [ -z "$room" ]; then
        fail "$file belongs to no room"
    else
        counts[$room]=$(( ${counts[$room]:-0} + 1 ))
    fi
done

# Every quoted include of every file, read in one pass: FILE:PATH.
while IFS=: read -r file included; do
    room_of "$file"
    [ -n "$room" ] || continue
    dir=${file%/*}
    # A name without a folder is read beside the file, as the compiler does
    # first; a path that climbs, from the file's folder; any other path from
    # the source folder.
    if [[ $included != */* && -e $dir/$included ]]; then
        path=$dir/$included
    elif [[ $included == ../* || $included == ./* ]]; then
        path=$(realpath -m --relative-to=. "$dir/$included")
    else
        path=$included
    fi
    may_include "$allowed" "$path" || fail "$file ($room) includes $path"
done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/; T; F; p' "${files[@]}" | paste -d: - -)

while IFS= read -r file; do
    room_of "$file"
    [ -n "$qt_free" ] && fail "$file ($room) includes Qt"
done < <(grep -l '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "${files[@]}")

for room in $(printf '%s\n' "${!counts[@]}" | sort); do
    printf '%-26s %4d files\n' "$room" "${counts[$room]}"
done
[ $failures -eq 0 ] && echo "the rooms' includes keep to the layout"
[ $failures -eq 0 ]
