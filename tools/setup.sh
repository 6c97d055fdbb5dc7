#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package Kelvo needs to build, test, run and regenerate its
# resources. Idempotent: installs only what is missing, runs apt-get update once. Run as
# the user: root is asked for (through sudo) only when something is missing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev libqt6svg6
  libicu-dev libxss-dev libx11-dev libxfixes-dev libxext-dev libxtst-dev libgl-dev libssl-dev libqt6opengl6-dev libsecret-1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libical-dev libecal2.0-dev
  # the desktop's calendar service, which the calendar tests start on a private bus
  evolution-data-server
  # fuzzing: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # run time: audio decoding, symbols, fonts
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qt6-qpa-plugins libqt6multimedia6 libgl1-mesa-dri qt6-image-formats-plugins
  bootstrap-icons fonts-dejavu-core fonts-noto-core fonts-comfortaa fonts-noto-color-emoji
  tzdata ca-certificates
  # headless testing and screenshots; a window manager for the window's frame
  xvfb xauth xcompmgr openbox pulseaudio dbus gnome-keyring imagemagick
  # resource generators (art, sounds, voice clips)
  python3 espeak-ng sox lame
  # checks: the order of a durable save's system calls; desktop entries (validator, gio launch);
  # the installed application (AppStream validator, package check)
  strace desktop-file-utils libglib2.0-bin appstream lintian
  # formatting check
  clang-format
  # measurement and review tools: the outside-writes run on a FUSE mount, the uncalled list
  bindfs fuse3 universal-ctags valgrind trayer
)

# One dpkg-query for the whole list: one per package took most of a second run's start.
# A package it does not know is missing: it prints nothing for it.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null \
  | awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)
declare -A have=()
while read -r name; do
  [ -n "$name" ] && have[$name]=1
done <<<"$installed"
missing=()
for p in "${packages[@]}"; do
  [ -n "${have[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
    exit 1
  fi
  SUDO="sudo"
fi
echo "Installing${SUDO:+ (through sudo)}: ${missing[*]}"
$SUDO apt-get update -qq
# Through env: sudo drops the caller's environment.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
