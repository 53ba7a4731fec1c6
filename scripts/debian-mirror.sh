#!/bin/sh
# Prints the first archive of this machine's apt sources that carries Debian 12 (bookworm),
# in either format of the sources.
set -eu
{
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && awk '{ sub(/\[[^]]*\]/, "") } $1 == "deb" && $3 == "bookworm" { print $2 }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && awk 'BEGIN { RS = ""; FS = "\n" }
            { uri = ""; deb = 0; suite = 0; off = 0
              for (i = 1; i <= NF; i++) {
                  if ($i ~ /^Types:.*[ \t]deb([ \t]|$)/) deb = 1
                  if ($i ~ /^URIs:/) { split($i, w, /[ \t]+/); uri = w[2] }
                  if ($i ~ /^Suites:.*[ \t]bookworm([ \t]|$)/) suite = 1
                  if ($i ~ /^Enabled:[ \t]*no/) off = 1
              }
              if (deb && suite && !off && uri != "") print uri }' "$f"
    done
} | head -n 1
