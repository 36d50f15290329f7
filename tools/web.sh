#!/usr/bin/env bash
# The game in a web browser, built with Debian's emscripten.
#   bash tools/web.sh          install what is missing, build, serve on http://127.0.0.1:8080/
#   bash tools/web.sh build    build build/web/ballchain.{html,js,wasm,data} (and .gz, .br copies,
#                              the service worker and the app manifest) only
#   bash tools/web.sh test     build, then play it in headless Chromium (web/test/browser.test.mjs)
#   bash tools/web.sh serve    serve what is built (PORT=8080 by default; loopback only)
#   bash tools/web.sh fetch    fetch what the build and the test download (library sources into
#                              the cache, the npm packages); the steps above fetch when needed
#   bash tools/web.sh playable [--url URL] [--cta NAME]
#                              build, then make the playable ad: build/playable/ballchain-playable.html,
#                              one self-contained file, and ballchain-playable.zip holding it as its
#                              one index.html (docs/playable.md); URL is the store address
#                              (http or https), NAME a container's own call-to-action function
#   bash tools/web.sh playable-test   build the ad, then play it in headless Chromium with a
#                              stand-in MRAID container (web/playable/playable.test.mjs);
#                              playable-test-or-skip packs and tests what is built, or exits 77
#   build-or-skip, test-or-skip: build, or test what is built, without the network; exit 77 when
#   the tools or the fetched sources are missing (the test suite runs these)
# Bullet and mbed TLS are compiled from Debian's source packages of the versions installed for
# the desktop build; apt fetches them with a source list of its own (no change to the machine's
# apt set-up, no root needed for that step) into a cache shared by the checkouts on this machine
# (BALLCHAIN_WEB_CACHE, default ~/.cache/ballchain-web); the build itself goes to build/web.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
repo="$PWD"
out="$repo/build/web"
mode="${1:-all}"
case "$mode" in all | build | test | serve | fetch | build-or-skip | test-or-skip | playable | playable-test | playable-test-or-skip) ;;
    *) echo "usage: bash tools/web.sh [build|test|serve|playable [--url URL] [--cta NAME]|playable-test]" >&2; exit 2 ;; esac
shift || true

say() { printf '[web] %s\n' "$*" >&2; }
step_start() { step_name="$1"; step_t0=$(date +%s); }
step_end() { say "$step_name: $(( $(date +%s) - step_t0 )) s"; }

install_packages() {
    step_start "packages"
    bash tools/install-deps.sh tools/debian-packages.txt tools/web-packages.txt
    step_end
}

# emcc runs its JavaScript passes with node, which must find Debian's acorn module.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

cache="${BALLCHAIN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ballchain-web}"
source_dir() {
    local bullet mbedtls
    bullet="$(dpkg-query -W -f='${Version}' libbullet-dev 2>/dev/null || echo none)"
    mbedtls="$(dpkg-query -W -f='${Version}' libmbedtls-dev 2>/dev/null || echo none)"
    echo "$cache/sources-bullet-$bullet-mbedtls-$mbedtls"
}

fetch_sources() {
    local src
    src="$(source_dir)"
    [ -f "$src/.done" ] && return 0
    step_start "library sources"
    rm -rf "$src" && mkdir -p "$src/apt/lists/partial" "$src/apt/cache/archives/partial"
    local codename
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $codename main" \
        >"$src/apt/sources.list"
    local apt_opts=(-o "Dir::Etc::SourceList=$src/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
        -o "Dir::State::Lists=$src/apt/lists" -o "Dir::Cache=$src/apt/cache" -o "APT::Sandbox::User=root" -q)
    apt-get "${apt_opts[@]}" update >"$src/apt/update.log" 2>&1 || { cat "$src/apt/update.log" >&2; exit 1; }
    # The same versions as the desktop build's libraries.
    local bullet mbedtls
    bullet="$(dpkg-query -W -f='${Version}' libbullet-dev)"
    mbedtls="$(dpkg-query -W -f='${Version}' libmbedtls-dev)"
    (cd "$src" && apt-get "${apt_opts[@]}" source --download-only "bullet=$bullet" "mbedtls=$mbedtls" >apt/source.log 2>&1) ||
        { cat "$src/apt/source.log" >&2; exit 1; }
    (cd "$src" && dpkg-source -x --no-check bullet_*.dsc bullet >/dev/null && dpkg-source -x --no-check mbedtls_*.dsc mbedtls >/dev/null)
    rm -rf "$src/apt/cache" "$src"/*.orig.tar.* "$src"/*.debian.tar.*
    touch "$src/.done"
    step_end
}

# glm, nlohmann/json and stb are header-only: their Debian headers are used as they are,
# from a folder of their own so that emcc sees none of the system's other headers.
stage_headers() {
    local inc="$out/include"
    mkdir -p "$inc"
    for dir in glm nlohmann stb; do
        [ -e "/usr/include/$dir" ] || { echo "missing /usr/include/$dir (bash tools/install-deps.sh)" >&2; exit 1; }
        ln -sfn "/usr/include/$dir" "$inc/$dir"
    done
}

# The font, cut down to the characters the text renderer bakes (its Codepoints() list in
# platform/gl/FontAtlas.cpp: keep the two lists the same).
font_unicodes="U+0020-007E,U+00A0-00FF,U+2022,U+2026,U+20AC,U+2190,U+2192,U+21BB,U+25B6,U+2605,U+2716,U+2699,U+2665,U+266A"
subset_fonts() {
    local fonts="$out/fonts" done="$out/fonts.done"  # the stamp stays out of the page's files
    [ "$(cat "$done" 2>/dev/null)" = "$font_unicodes" ] && return 0
    rm -f "$fonts/.done"
    mkdir -p "$fonts"
    for face in DejaVuSans DejaVuSans-Bold; do
        /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$face.ttf" \
            --unicodes="$font_unicodes" \
            --layout-features='' --no-hinting --desubroutinize --output-file="$fonts/$face.ttf"
    done
    echo "$font_unicodes" >"$done"
}

build() {
    command -v emcc >/dev/null || { echo "emcc is missing: run bash tools/web.sh as root, or apt-get install emscripten" >&2; exit 1; }
    [ "${offline:-0}" = 1 ] || fetch_sources
    stage_headers
    subset_fonts
    step_start "configure"
    emcmake cmake -S web -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBULLET_SOURCE_DIR="$(source_dir)/bullet" -DMBEDTLS_SOURCE_DIR="$(source_dir)/mbedtls" \
        -DHEADERS_DIR="$out/include" -DFONT_DIR="$out/fonts" >"$out/configure.log" 2>&1 ||
        { cat "$out/configure.log" >&2; exit 1; }
    step_end
    step_start "compile and link"
    cmake --build "$out/cmake" -j "${WEB_JOBS:-$(nproc)}" >"$out/build.log" 2>&1 ||
        { grep -E -A5 'error|FAILED' "$out/build.log" | head -60 >&2; say "build failed (log: $out/build.log)"; exit 1; }
    step_end
    for ext in js wasm data; do cp "$out/cmake/ballchain.$ext" "$out/ballchain.$ext"; done
    # The page with this build's id and sizes, the service worker, the app manifest and icons,
    # the build's manifest, and the compressed copies of every file.
    node web/pack.mjs "$out"
    say "built $(cd "$out" && ls ballchain.* sw.js | grep -v '\.\(gz\|br\)$' | tr '\n' ' ')"
}

serve() {
    local port="${PORT:-8080}"
    # Sends the compressed copies to browsers that take them (web/serve.mjs).
    exec node web/serve.mjs "$out" "$port"
}

skip_without() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null && continue
        echo "SKIPPED: $tool is not installed (as root: bash tools/install-deps.sh tools/web-packages.txt)"
        exit 77
    done
}

npm_packages() {
    step_start "npm packages"
    (cd web && npm ci --no-audit --no-fund --loglevel=error ${offline:+--offline})
    step_end
}

browser_test() {
    command -v chromium >/dev/null || { echo "chromium is missing: apt-get install chromium" >&2; exit 1; }
    npm_packages
    step_start "browser test"
    BALLCHAIN_WEB_DIR="$out" node --test web/test/browser.test.mjs
    step_end
}

playable_file="$repo/build/playable/ballchain-playable.html"
# The ad's options are checked before the build, so that a wrong one costs no build.
playable() {
    node web/playable/pack-playable.mjs --check "$@"
    build
    node web/playable/pack-playable.mjs "$out" "$playable_file" "$@"
}

playable_test() {
    command -v chromium >/dev/null || { echo "chromium is missing: apt-get install chromium" >&2; exit 1; }
    npm_packages
    step_start "playable test"
    BALLCHAIN_PLAYABLE="$playable_file" node --test web/playable/playable.test.mjs
    step_end
}

mkdir -p "$out"
case "$mode" in
    playable) playable "$@" ;;
    playable-test) playable; playable_test ;;
    playable-test-or-skip)
        # Packs what build-or-skip built (the suite builds it once for both browser tests).
        skip_without chromium node npm
        [ -f "$out/ballchain.wasm" ] || { echo "SKIPPED: the browser build is not built (bash tools/web.sh build)"; exit 77; }
        offline=1
        npm_packages || { echo "SKIPPED: the npm packages are not fetched (bash tools/web.sh fetch)"; exit 77; }
        node web/playable/pack-playable.mjs "$out" "$playable_file"
        playable_test ;;
    all) install_packages; build; serve ;;
    build) build ;;
    test) build; browser_test ;;
    serve) serve ;;
    fetch) fetch_sources; npm_packages ;;
    build-or-skip)
        skip_without emcc
        [ -f "$(source_dir)/.done" ] || { echo "SKIPPED: the library sources are not fetched (bash tools/web.sh fetch)"; exit 77; }
        offline=1 build ;;
    test-or-skip)
        skip_without emcc chromium node npm
        offline=1
        npm_packages || { echo "SKIPPED: the npm packages are not fetched (bash tools/web.sh fetch)"; exit 77; }
        BALLCHAIN_WEB_DIR="$out" node --test web/test/browser.test.mjs ;;
esac
