#!/bin/bash
# Runs inside the toolchain chroot (scripts/web copies it there): compiles the engine's libraries
# from Debian's source folders in /w/src straight with emcc into /w/libs (include/ and lib/*.a).
# No configure step: each library is a list of sources and the defines its own build would set.
set -euo pipefail
export EM_CONFIG=/w/emconfig EM_CACHE=/w/emcache
src=/w/src
out=/w/libs
jobs="${1:-8}"
rm -rf "$out" /w/objs
mkdir -p "$out/include/SDL2" "$out/lib" /w/objs
# setjmp as wasm exceptions, as the game is built (the two kinds cannot be mixed in one link).
CFLAGS=(-O2 -w -sSUPPORT_LONGJMP=wasm)

one() { ls -d "$src"/$1 | head -n 1; }  # source folders by wildcard: security updates change suffixes

# Compiles the given sources in parallel into lib$1.a.
archive() {
  local name="$1"; shift
  local objs="/w/objs/$name"
  mkdir -p "$objs"
  printf '%s\n' "$@" | grep -E '\.(c|cc|cpp)$' | xargs -P "$jobs" -I{} bash -c '
    f="{}"; o="'"$objs"'/$(echo "$f" | md5sum | cut -c1-12).o"
    case "$f" in *.c) cc=emcc ;; *) cc=em++ ;; esac
    $cc '"${FLAGS[*]}"' -c "$f" -o "$o"'
  emar rcs "$out/lib/lib$name.a" "$objs"/*.o
}

sdl=$(one 'libsdl2-2*')
cp "$sdl"/include/*.h "$out/include/SDL2/"
FLAGS=("${CFLAGS[@]}" -I"$sdl/include")
files=("$sdl"/src/*.c)
for d in atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file filesystem/emscripten \
         haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen locale locale/emscripten misc \
         misc/emscripten power power/emscripten render render/software render/opengles2 sensor sensor/dummy \
         stdlib thread thread/generic timer timer/unix video video/emscripten video/dummy video/yuv2rgb; do
  files+=("$sdl/src/$d"/*.c)
done
archive SDL2 "${files[@]}"

ft=$(one 'freetype-2*')
emcmake cmake -S "$ft" -B /w/objs/freetype -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DCMAKE_C_FLAGS="-w -sSUPPORT_LONGJMP=wasm" > /w/objs/freetype.log
cmake --build /w/objs/freetype -j "$jobs" > /w/objs/freetype-build.log
cmake --install /w/objs/freetype > /dev/null
ftinc="$out/include/freetype2"

hb=$(one 'harfbuzz-*')
FLAGS=("${CFLAGS[@]}" -DHAVE_FREETYPE -DHB_NO_MT -I"$ftinc" -std=c++17 -fno-exceptions)
archive harfbuzz "$hb/src/harfbuzz.cc"
mkdir -p "$out/include/harfbuzz"
cp "$hb"/src/hb*.h "$out/include/harfbuzz/"

ttf=$(one 'libsdl2-ttf-*')
FLAGS=("${CFLAGS[@]}" -DTTF_USE_HARFBUZZ=1 -I"$out/include/SDL2" -I"$ftinc" -I"$out/include/harfbuzz")
archive SDL2_ttf "$ttf/SDL_ttf.c"
cp "$ttf/SDL_ttf.h" "$out/include/SDL2/"

img=$(one 'libsdl2-image-*')
FLAGS=("${CFLAGS[@]}" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_BMP -I"$out/include/SDL2")
archive SDL2_image "$img"/IMG*.c
cp "$img/SDL_image.h" "$out/include/SDL2/"

mix=$(one 'libsdl2-mixer-*')
FLAGS=("${CFLAGS[@]}" -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB -I"$out/include/SDL2" -I"$mix/include" -I"$mix/src"
       -I"$mix/src/codecs")
archive SDL2_mixer "$mix"/src/*.c "$mix"/src/codecs/*.c
cp "$mix"/include/SDL_mixer.h "$out/include/SDL2/"

fb=$(one 'fribidi-*')
sed -e 's/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//; s/@FRIBIDI_VERSION@/1.0/' \
    -e 's/@FRIBIDI_[A-Z]*_VERSION@/0/; s/@SIZEOF_INT@/4/; s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//' \
    "$fb/lib/fribidi-config.h.in" > /w/objs/fribidi-config.h
FLAGS=("${CFLAGS[@]}" -DHAVE_STDLIB_H -DHAVE_STRING_H -DHAVE_STRINGIZE -DFRIBIDI_LIB_STATIC -I/w/objs -I"$fb/lib")
archive fribidi "$fb"/lib/*.c
mkdir -p "$out/include/fribidi"
cp "$fb"/lib/fribidi*.h /w/objs/fribidi-config.h "$out/include/fribidi/"

b2=$(one 'box2d-*')
FLAGS=("${CFLAGS[@]}" -std=c++17 -I"$b2/include" -I"$b2/src")
archive box2d "$b2"/src/*/*.cpp
cp -r "$b2/include/box2d" "$out/include/"

sq=$(one 'sqlite3-*')
# A browser tab is one thread; the store loads no extensions.
FLAGS=("${CFLAGS[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0)
archive sqlite3 "$sq/sqlite3.c"
cp "$sq/sqlite3.h" "$out/include/"

icu=$(one 'icu-*')/source
# Only the common library: the line breaker, character properties and strings. Its data is the
# cut-down package scripts/web made, linked in as an array where ICU looks for its data first.
FLAGS=("${CFLAGS[@]}" -std=c++17 -DU_COMMON_IMPLEMENTATION -DU_STATIC_IMPLEMENTATION -DU_CHARSET_IS_UTF8=1
       -DU_USING_ICU_NAMESPACE=0 -I"$icu/common")
archive icuuc "$icu"/common/*.cpp
FLAGS=("${CFLAGS[@]}" -DU_STATIC_IMPLEMENTATION -I"$icu/common")
archive icudata /w/icudata/*.c
cp -r "$icu/common/unicode" "$out/include/"

js=$(one 'nlohmann-json3-*')
cp -r "$js/single_include/nlohmann" "$out/include/"
echo "libraries: $(ls "$out/lib" | tr '\n' ' ')"
