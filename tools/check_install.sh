#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks Kelvo as an installed desktop application, after a normal build of BUILD_DIR:
# an install into a DESTDIR (every file in place, no build or source path inside), the
# menu and autostart entries against desktop-file-validate, the AppStream metainfo
# against appstreamcli, the Debian package (built, listed, lintian when present) and
# the installed program started under Xvfb for a few seconds. Prints each check and
# exits non-zero when any fails.
#   tools/check_install.sh BUILD_DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/xvfb.sh"
build=$(cd "${1:?usage: tools/check_install.sh BUILD_DIR}" && pwd) || exit 2

app_id=$(sed -n 's/^set(KELVO_APP_ID \([^ )]*\).*/\1/p' "$root/cmake/KelvoInstall.cmake")
version=$(sed -n 's/^project(Kelvo VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")

scratch=$(mktemp -d)
xvfb=""
kelvo=""
cleanup() {
  [ -n "$kelvo" ] && kill "$kelvo" 2>/dev/null && wait "$kelvo" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
check() { echo "-- $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "   ok: $*"; }

for tool in desktop-file-validate appstreamcli dpkg-deb cpack Xvfb gio; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run tools/setup.sh" >&2; exit 2; }
done

echo "== Install checks for $app_id $version (build: $build)"
cmake --build "$build" --target kelvo kelvo-shortcuts kelvo-desktop-services kelvo-sound kelvo_changelog >/dev/null \
  || { fail "the build of kelvo failed"; exit 1; }

# ---- the install --------------------------------------------------------------------
dest=$scratch/root
check "cmake --install into a DESTDIR (prefix /usr, stripped)"
if DESTDIR=$dest cmake --install "$build" --prefix /usr --strip >"$scratch/install.log" 2>&1; then
  pass "$(grep -c '^-- Installing' "$scratch/install.log") files"
else
  cat "$scratch/install.log"; fail "cmake --install"
fi

check "every installed part is in place"
expected=(
  usr/bin/kelvo
  usr/libexec/kelvo/kelvo-shortcuts
  usr/lib/kelvo/modules/kelvo-desktop-services.so
  usr/libexec/kelvo/kelvo-sound
  usr/share/applications/$app_id.desktop
  usr/share/metainfo/$app_id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$app_id.svg
  usr/share/icons/hicolor/symbolic/apps/$app_id-symbolic.svg
  "usr/share/kelvo/shortcuts/gnome/Kelvo Focus On" "usr/share/kelvo/shortcuts/gnome/Kelvo Focus Off"
  "usr/share/kelvo/shortcuts/kde/Kelvo Focus On" "usr/share/kelvo/shortcuts/kde/Kelvo Focus Off"
  usr/share/doc/kelvo/copyright usr/share/doc/kelvo/changelog.gz
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
missing=0
for f in "${expected[@]}"; do
  [ -e "$dest/$f" ] || { fail "missing /$f"; missing=1; }
done
[ -x "$dest/usr/bin/kelvo" ] && [ -x "$dest/usr/libexec/kelvo/kelvo-shortcuts" ] \
  && [ -x "$dest/usr/libexec/kelvo/kelvo-sound" ] \
  || { fail "the programs are not executable"; missing=1; }
[ $missing -eq 0 ] && pass "${#expected[@]} files"

# The desktop's calendar service and the keyring come with their module, which the
# installed program loads from there, and only then.
check "the desktop services module: the program links none of it, and it loads"
desktop_libraries="libecal libedataserver libical-glib libsecret libgio libgobject"
# shellcheck disable=SC2086
if "$root/tools/check_not_linked.sh" "$dest/usr/bin/kelvo" $desktop_libraries >"$scratch/links.log" 2>&1; then
  pass "kelvo needs none of: $desktop_libraries"
else
  cat "$scratch/links.log"; fail "the installed program links the desktop services itself"
fi
if nm -D --defined-only "$dest/usr/lib/kelvo/modules/kelvo-desktop-services.so" 2>/dev/null \
   | grep -q ' kelvo_desktop_services$' \
   && ldd -r "$dest/usr/lib/kelvo/modules/kelvo-desktop-services.so" >"$scratch/module.log" 2>&1 \
   && ! grep -qE "not found|undefined symbol" "$scratch/module.log"; then
  pass "its one entry is there and every library and symbol it needs is found"
else
  cat "$scratch/module.log"; fail "the installed module"
fi

check "sounds play in the helper: kelvo does not link Qt Multimedia, kelvo-sound has the sounds"
if readelf -d "$dest/usr/bin/kelvo" 2>/dev/null | grep -q 'NEEDED.*Multimedia'; then
  fail "kelvo links Qt Multimedia"
else
  pass "kelvo links no Qt Multimedia"
fi
# With no sound server to reach, a bundled sound the helper finds ends at once in "no
# output" (3); a machine whose sound card answers plays it silently (0); 2 means it lacks it.
PULSE_SERVER=unix:/nonexistent timeout 60 "$dest/usr/libexec/kelvo/kelvo-sound" --volume 0 -- \
  :/bundle/VoiceWater.mp3 >"$scratch/sound.log" 2>&1
case $? in
  0|3) pass "kelvo-sound found a bundled sound" ;;
  *) cat "$scratch/sound.log"; fail "kelvo-sound did not find or play a bundled sound" ;;
esac

check "no machine, build or source path inside the installed files"
leaks=$(grep -rlaF -e "$build" -e "$root" -e "${HOME:-/nonexistent}/" "$dest" 2>/dev/null || true)
if [ -n "$leaks" ]; then fail "paths found in: $leaks"; else pass "none"; fi

# ---- desktop entries ----------------------------------------------------------------
check "desktop-file-validate: the menu entry"
if out=$(desktop-file-validate "$dest/usr/share/applications/$app_id.desktop" 2>&1) && [ -z "$out" ]; then
  pass "$app_id.desktop"
else
  echo "$out"; fail "the menu entry does not validate"
fi
entry=$dest/usr/share/applications/$app_id.desktop
grep -qx "Exec=kelvo" "$entry" && grep -qx "TryExec=kelvo" "$entry" \
  && grep -qx "Icon=$app_id" "$entry" \
  || fail "the menu entry must start kelvo only while it is installed and name the icon $app_id"

# The autostart entry is written by the Settings page's switch; the platform tests write
# it exactly as Kelvo does (an installed program by name, a build folder's by quoted
# path), validate it and launch it through GLib.
check "desktop-file-validate: the autostart entry"
# in_autostart_env PROGRAM FILTER: one test program's cases in the scratch folders.
in_autostart_env() {
  (cd "$scratch" && mkdir -m 700 -p autostart-runtime \
    && XDG_RUNTIME_DIR=$scratch/autostart-runtime XDG_CONFIG_HOME=$scratch/autostart-config \
       XDG_DATA_HOME=$scratch/autostart-data QT_QPA_PLATFORM=offscreen \
       "$1" --gtest_brief=1 --gtest_filter="$2")
}
if [ -x "$build/tests/platform_linux_tests" ] && [ -x "$build/tests/platform_tests" ]; then
  if { in_autostart_env "$build/tests/platform_linux_tests" \
         'AutostartEntry.TheDesktopValidatesAndLaunchesTheEntry' \
       && in_autostart_env "$build/tests/platform_tests" 'LauncherEntry.*'; } \
       >"$scratch/autostart.log" 2>&1 \
     && ! grep -q "SKIPPED" "$scratch/autostart.log"; then
    pass "validated and launched"
  else
    cat "$scratch/autostart.log"; fail "the autostart entry"
  fi
else
  fail "$build/tests/platform_tests or platform_linux_tests is not built"
fi

# ---- AppStream ----------------------------------------------------------------------
check "appstreamcli validate --no-net: the installed metainfo"
metainfo=$dest/usr/share/metainfo/$app_id.metainfo.xml
if out=$(appstreamcli validate --no-net "$metainfo" 2>&1) && ! grep -qE '^[EW]:' <<<"$out"; then
  pass "no errors or warnings"
else
  echo "$out"; fail "the metainfo"
fi
check "appstreamcli validate --no-net: the metainfo with screenshots (as built with KELVO_SCREENSHOT_URL)"
if out=$(appstreamcli validate --no-net "$build/desktop/check/$app_id.metainfo.xml" 2>&1) \
   && ! grep -qE '^[EW]:' <<<"$out"; then
  pass "no errors or warnings"
else
  echo "$out"; fail "the metainfo with screenshots"
fi
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
for shot in $(sed -n 's|.*<image>.*/\([^/<]*\.png\)</image>.*|\1|p' "$build/desktop/check/$app_id.metainfo.xml"); do
  [ -f "$root/resources/screenshots/$shot" ] || fail "resources/screenshots/$shot is missing"
done

# ---- the Debian package -------------------------------------------------------------
check "cpack -G DEB"
if (cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1); then
  deb=$(ls "$scratch"/package/kelvo_"$version"_*.deb 2>/dev/null | head -n1)
  if [ -n "$deb" ]; then pass "$(basename "$deb"), $(du -h "$deb" | cut -f1)"; else fail "no kelvo_${version}_*.deb"; fi
else
  cat "$scratch/cpack.log"; fail "cpack"; deb=""
fi
if [ -n "${deb:-}" ]; then
  check "dpkg-deb -c: the package's files"
  dpkg-deb -c "$deb" >"$scratch/contents"
  awk '{print "  ", $1, $2, $6}' "$scratch/contents"
  for f in "${expected[@]}"; do
    grep -q " \./$f\$" "$scratch/contents" || fail "the package lacks /$f"
  done
  check "dpkg-deb -I: the package's control fields"
  dpkg-deb -f "$deb" Package Version Section Depends Recommends | sed 's|^|   |'
  depends=$(dpkg-deb -f "$deb" Depends)
  for dep in fonts-noto-core fonts-comfortaa fonts-noto-color-emoji gstreamer1.0-plugins-good libqt6widgets6 libssl3; do
    grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep"
  done
  grep -q evolution-data-server <<<"$(dpkg-deb -f "$deb" Recommends)" \
    || fail "Recommends lacks evolution-data-server"
  check "no machine, build or source path inside the package"
  mkdir -p "$scratch/unpacked" && dpkg-deb -x "$deb" "$scratch/unpacked"
  leaks=$(grep -rlaF -e "$build" -e "$root" -e "${HOME:-/nonexistent}/" "$scratch/unpacked" 2>/dev/null || true)
  if [ -n "$leaks" ]; then fail "paths found in: $leaks"; else pass "none"; fi
  if command -v lintian >/dev/null; then
    check "lintian"
    lintian --fail-on error "$deb" 2>&1 | sed 's|^|   |'
    [ "${PIPESTATUS[0]}" -eq 0 ] && pass "no errors" || fail "lintian reports errors"
  else
    check "lintian: not installed, skipped (tools/setup.sh installs it)"
  fi
fi

# ---- the installed program ----------------------------------------------------------
program=$dest/usr/bin/kelvo
check "kelvo --version and --help"
out=$("$program" --version 2>&1)
[ "$out" = "Kelvo $version" ] && pass "$out" || fail "--version printed: $out"
out=$("$program" --help 2>&1)
grep -q -- "--version" <<<"$out" && grep -q -- "--help" <<<"$out" && pass "--help lists its options" \
  || { echo "$out"; fail "--help"; }
"$program" --no-such-option >/dev/null 2>&1 && fail "an unknown option was accepted"

check "the installed program under Xvfb for a few seconds"
start_xvfb 1280x860 || fail "Xvfb did not start"
xvfb=$xvfb_pid
home=$scratch/home
mkdir -p "$home" && mkdir -m 700 "$scratch/runtime"
# The entry an earlier run from a build folder left under the package's id, which hides
# the package's own until the installed program takes it away.
mkdir -p "$home/.local/share/applications"
printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Kelvo' \
  'Comment=Gentle reminders from a companion at the top of your screen' \
  'TryExec=/home/me/kelvo/build/src/kelvo' 'Exec="/home/me/kelvo/build/src/kelvo"' \
  "Icon=$app_id" 'Terminal=false' 'Categories=Utility;' 'StartupWMClass=Kelvo' \
  >"$home/.local/share/applications/$app_id.desktop"
# The login entry "Open Kelvo when I log in" wrote in a build folder's run, which the
# installed program takes over: it starts the installed kelvo from then on.
mkdir -p "$home/.config/autostart"
printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Kelvo' \
  'Comment=Gentle reminders from a companion at the top of your screen' \
  'TryExec=/home/me/kelvo/build/src/kelvo' 'Exec="/home/me/kelvo/build/src/kelvo" --background' \
  "Icon=$app_id" 'Terminal=false' 'Categories=Utility;' 'StartupWMClass=Kelvo' \
  >"$home/.config/autostart/$app_id.desktop"
run_env=(env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u WAYLAND_DISPLAY
  HOME="$home" DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime"
  XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
  XDG_DATA_DIRS="$dest/usr/share:/usr/share" PATH="$dest/usr/bin:$PATH")
"${run_env[@]}" "$program" >"$scratch/kelvo.log" 2>&1 &
kelvo=$!
# The desktop matches the window to its menu entry by the entry's StartupWMClass.
if window=$(DISPLAY=$display /usr/bin/python3 "$root/tools/x11_window.py" wait-mapped Kelvo 15); then
  wm_class=$(DISPLAY=$display /usr/bin/python3 "$root/tools/x11_window.py" wm-class "${window#* }")
  wm_class_entry=$(sed -n 's/^StartupWMClass=//p' "$dest/usr/share/applications/$app_id.desktop")
  [ "${wm_class#*, }" = "$wm_class_entry" ] && pass "its window, WM_CLASS $wm_class, matches the menu entry" \
    || fail "WM_CLASS $wm_class does not match StartupWMClass=$wm_class_entry"
else
  fail "no Kelvo window appeared"
fi
sleep 3
if kill -0 "$kelvo" 2>/dev/null; then
  pass "still running a few seconds later"
else
  fail "the installed program exited early"
fi
# Launched again the way a menu does: the entry's Exec finds the installed program,
# which hands over to the running one.
"${run_env[@]}" gio launch "$dest/usr/share/applications/$app_id.desktop" >>"$scratch/kelvo.log" 2>&1 \
  || fail "gio launch of the menu entry"
for _ in $(seq 50); do grep -q "already running" "$scratch/kelvo.log" && break; sleep 0.1; done
grep -q "already running" "$scratch/kelvo.log" && pass "the menu entry reached the running Kelvo" \
  || fail "the menu entry did not start kelvo"
kill "$kelvo" 2>/dev/null; wait "$kelvo" 2>/dev/null; kelvo=""
kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; xvfb=""
sed 's|^|   |' "$scratch/kelvo.log"
# Missing plugins, fonts or resources show up as Qt's warnings.
if grep -qiE "could not (load|find)|cannot (load|open|find)|no such file|failed to load|qt.qpa.plugin" \
   "$scratch/kelvo.log"; then
  fail "the installed program reported missing parts"
fi
[ -d "$home/.local/share/Quorvel" ] && pass "it wrote its document under the home folder" \
  || fail "no document under ~/.local/share/Quorvel"
login_entry=$home/.config/autostart/$app_id.desktop
grep -qx "Exec=kelvo --background" "$login_entry" && grep -qx "TryExec=kelvo" "$login_entry" \
  && pass "the login entry a build folder wrote now starts the installed kelvo" \
  || { sed 's|^|   |' "$login_entry"; fail "the login entry still starts the build folder's kelvo"; }
for own in "$app_id" "$app_id.Devel"; do
  [ -e "$home/.local/share/applications/$own.desktop" ] \
    && fail "a menu entry of a build folder's ($own) is left beside the installed one"
done

if [ $failures -eq 0 ]; then
  echo "== Install checks passed"
else
  echo "== Install checks: $failures failed"
  exit 1
fi
