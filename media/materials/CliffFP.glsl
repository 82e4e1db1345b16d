#version 130
// Rock on the steep faces; on the flat top and foot the ground the tile would show, its four layers blended
// by the masks the terrain gives the piece, exactly as the ground mesh blends them.
#include "BattleGround.glsl"
in vec3 vWorld;
in vec3 vNormal;
in vec2 vTile;
uniform sampler2D rock;
uniform sampler2D layer0;
uniform sampler2D layer1;
uniform sampler2D layer2;
uniform sampler2D layer3;
uniform sampler2D variation;
uniform vec4 layerMasks;
uniform vec3 rockTint;
uniform vec4 lightDirection;
uniform vec4 lightColour;
uniform vec4 ambient;
out vec4 fragColour;

// The atlas cell of a mask, inset as the ground mesh samples it.
vec2 atlas(float mask, vec2 tile)
{
	vec2 cell = vec2(mod(mask, 4.0), floor(mask / 4.0 + 0.01)) * 0.25;
	return cell + vec2(0.015625) + clamp(tile, 0.0, 1.0) * (0.25 - 2.0 * 0.015625);
}

void main()
{
	vec3 n = normalize(vNormal);
	// Rock seen from the three axes, each where the surface faces it.
	vec3 w = pow(abs(n), vec3(4.0));
	w /= (w.x + w.y + w.z);
	vec3 stone = texture(rock, vWorld.zy / 24.0).rgb * w.x + texture(rock, vWorld.xz / 24.0).rgb * w.y +
		texture(rock, vWorld.xy / 24.0).rgb * w.z;
	stone *= rockTint;

	vec3 soil = blendLayers(texture(layer0, atlas(layerMasks.x, vTile)), texture(layer1, atlas(layerMasks.y, vTile)),
		texture(layer2, atlas(layerMasks.z, vTile)), texture(layer3, atlas(layerMasks.w, vTile)));

	float steep = 1.0 - smoothstep(0.72, 0.9, n.y);
	vec3 colour = underWater(varied(mix(soil, stone, steep), variation, vWorld.xz), vWorld.y);
	fragColour = vec4(lit(colour, n, lightDirection, lightColour, ambient), 1.0);
}
