#pragma once
// Blend modes above 0 are a feature drawn per installation: the feature flag "Fuwd". While it is off,
// a blend mode above 0 read from a project file or taken over from another element's style is not
// accepted.

// The flag's answer, asked of the feature-flag store once per process and then kept.
bool IsFeatureFuwdOn();
// Tests set the answer: 1 on, 0 off, -1 back to the store's answer. Gives the previous setting.
int SetFeatureFuwdForTesting(int answer);
