#!/usr/bin/env bash
# Builds alert.mp3, the chime played when a timer finishes, next to this script,
# and alert.wav, the same samples as 16-bit PCM before encoding, which Windows
# plays without a decoder.
#
# Three soft bell strikes rising through an E major triad (E5, G#5, B5). Each
# strike has a 6 ms raised-cosine attack and a set of partials that decay
# exponentially, the higher ones faster, with one slightly inharmonic partial
# for a bell colour. awk computes the samples, sox normalises the mix to a
# -3 dBFS peak and lame encodes it as 128 kbit/s constant-rate mono MP3.
#
# The output depends only on this script: no randomness, no dither, no tags
# carrying dates. Running it again rewrites the same file.
#
# Needs: sox, lame (Debian: apt-get install sox lame), awk.
set -euo pipefail
export LC_ALL=C

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/alert.mp3"

for tool in awk sox lame; do
  command -v "$tool" >/dev/null || { echo "make-alert.sh: '$tool' not found" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=44100
length=1.7 # seconds

# Samples as text in sox's .dat format: a header, then "time value" per line.
awk -v rate="$rate" -v length_s="$length" '
BEGIN {
  pi = atan2(0, -1)

  # Strikes: onset (s), fundamental (Hz), loudness.
  nstrikes = 3
  onset[1] = 0.00; freq[1] = 659.26; level[1] = 0.80
  onset[2] = 0.16; freq[2] = 830.61; level[2] = 0.75
  onset[3] = 0.32; freq[3] = 987.77; level[3] = 0.85

  # Partials of one strike: frequency ratio, relative amplitude, decay time
  # constant (s). The 2.76 ratio is the inharmonic one.
  npartials = 5
  ratio[1] = 1.00; amp[1] = 1.00; tau[1] = 0.42
  ratio[2] = 2.00; amp[2] = 0.32; tau[2] = 0.22
  ratio[3] = 2.76; amp[3] = 0.14; tau[3] = 0.12
  ratio[4] = 3.00; amp[4] = 0.10; tau[4] = 0.10
  ratio[5] = 4.07; amp[5] = 0.05; tau[5] = 0.06

  attack = 0.006   # s, raised-cosine rise of every strike
  release = 0.150  # s, fade to silence at the very end, so nothing is cut off

  n = int(length_s * rate + 0.5)
  printf "; Sample Rate %d\n; Channels 1\n", rate
  for (i = 0; i < n; i++) {
    t = i / rate
    v = 0
    for (s = 1; s <= nstrikes; s++) {
      u = t - onset[s]
      if (u < 0) continue
      rise = (u < attack) ? 0.5 - 0.5 * cos(pi * u / attack) : 1
      tone = 0
      for (p = 1; p <= npartials; p++)
        tone += amp[p] * exp(-u / tau[p]) * sin(2 * pi * freq[s] * ratio[p] * u)
      v += level[s] * rise * tone
    }
    left = length_s - t
    if (left < release) v *= 0.5 - 0.5 * cos(pi * left / release)
    printf "%.8f %.8f\n", t, v * 0.3
  }
}' >"$work/alert.dat"

# Normalise to a -3 dBFS peak; 16-bit without dither keeps the result repeatable.
sox -D "$work/alert.dat" -b 16 "$work/alert.wav" gain -n -3

# Constant 128 kbit/s mono, no ID3 tag, no ReplayGain analysis.
lame --quiet --noreplaygain -m m -b 128 --cbr -q 2 "$work/alert.wav" "$work/alert.mp3"

mv -f "$work/alert.mp3" "$out"
cp -f "$work/alert.wav" "$here/alert.wav"
echo "wrote $out and $here/alert.wav"
