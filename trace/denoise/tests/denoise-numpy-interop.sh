#!/usr/bin/env bash
# numpy, run natively, recomputes from the model file alone what the denoiser wrote under Wine for a
# seeded model: every luminance byte must agree within 1.
set -u
. "$(dirname "$0")/../../../testsupport/interop-lib.sh"
interop_begin denoise-numpy "$1" "$2" /usr/bin/python3
/usr/bin/python3 -c 'import numpy' || { echo "denoise-numpy: python3-numpy is missing (scripts/install-deps.sh installs it)"; exit 1; }
interop_write QUORVEL_DENOISE_NUMPY_OUT 'DenoiserModelTable.SeededNetworkForNumpy' >/dev/null
difference=$(/usr/bin/python3 "$(dirname "$0")/denoise_numpy.py" "$out/model.nn" "$out/input.pgm" "$out/denoised.pgm")
echo "denoise-numpy: largest difference $difference"
check "denoised luminance within 1 of numpy" test "${difference:-99}" -le 1
exit $failed
