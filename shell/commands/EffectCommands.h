// The effect commands Drop Shadow, Bevel/Emboss, Inner Glow and Outer Glow (2186 to 2189).
#pragma once

bool IsEffectCommand(int id);
