#!/bin/sh
# Rebuild every file under assets/ from the generators in this folder.
#
#   tools/generate_assets.sh                  regenerate assets/ in place
#   tools/generate_assets.sh --check          regenerate into a temporary folder
#                                             and compare byte for byte with assets/
#   tools/generate_assets.sh --install-deps   apt-get the packages first
#
# Debian packages needed: python3 python3-numpy python3-pil python3-fonttools
# vorbis-tools (oggenc). sox is handy for inspecting the sounds, not needed.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
ASSETS="$HERE/../assets"
DEPS="python3 python3-numpy python3-pil python3-fonttools vorbis-tools"

# Debian's interpreter has the Debian modules; a python3 earlier on PATH
# (a virtualenv or version manager) may not.
if [ -z "${PYTHON:-}" ]; then
    if [ -x /usr/bin/python3 ]; then PYTHON=/usr/bin/python3; else PYTHON=python3; fi
fi
export PYTHONDONTWRITEBYTECODE=1
export SOURCE_DATE_EPOCH=1704067200

mode=generate
for arg in "$@"; do
    case "$arg" in
        --check) mode=check ;;
        --install-deps)
            apt-get update -q
            DEBIAN_FRONTEND=noninteractive apt-get install -y -q $DEPS ;;
        *) echo "usage: $0 [--install-deps] [--check]" >&2; exit 2 ;;
    esac
done

missing=""
"$PYTHON" -c "import numpy" 2>/dev/null || missing="$missing python3-numpy"
"$PYTHON" -c "import PIL" 2>/dev/null || missing="$missing python3-pil"
"$PYTHON" -c "import fontTools" 2>/dev/null || missing="$missing python3-fonttools"
command -v oggenc >/dev/null 2>&1 || missing="$missing vorbis-tools"
if [ -n "$missing" ]; then
    echo "missing Debian packages:$missing (try --install-deps)" >&2
    exit 1
fi

run_all() {
    "$PYTHON" "$HERE/gen_fonts.py"
    "$PYTHON" "$HERE/gen_images.py"
    "$PYTHON" "$HERE/gen_audio.py"
}

list() {
    (cd "$1" && find . -type f | LC_ALL=C sort | xargs sha256sum)
}

if [ "$mode" = generate ]; then
    run_all
    list "$ASSETS"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    BRIMVEX_ASSETS_OUT="$out/assets" run_all
    list "$ASSETS" > "$out/committed.sha256"
    list "$out/assets" > "$out/fresh.sha256"
    if cmp -s "$out/committed.sha256" "$out/fresh.sha256"; then
        echo "assets match their generators ($(wc -l < "$out/fresh.sha256") files)"
    else
        echo "assets differ from a fresh generation (committed vs fresh):" >&2
        diff "$out/committed.sha256" "$out/fresh.sha256" >&2 || true
        exit 1
    fi
fi
