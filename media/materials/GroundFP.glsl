#version 130
// The ground: four layers blended per tile by their atlas cells; the base layer covers its tile fully.
#include "BattleGround.glsl"
in vec2 vLayer0;
in vec2 vLayer1;
in vec2 vLayer2;
in vec2 vLayer3;
in vec3 vNormal;
in vec3 vWorld;
uniform sampler2D layer0;
uniform sampler2D layer1;
uniform sampler2D layer2;
uniform sampler2D layer3;
uniform sampler2D variation;
uniform vec4 lightDirection;
uniform vec4 lightColour;
uniform vec4 ambient;
out vec4 fragColour;

bool present(vec2 uv)
{
	return uv.x > 0.25 || uv.y > 0.25;
}

void main()
{
	// A layer absent from the tile sits in the atlas's first cell (mask 0, nothing covered): not sampled.
	vec4 none = vec4(0.0);
	vec3 colour = blendLayers(present(vLayer0) ? texture(layer0, vLayer0) : none,
		present(vLayer1) ? texture(layer1, vLayer1) : none, present(vLayer2) ? texture(layer2, vLayer2) : none,
		present(vLayer3) ? texture(layer3, vLayer3) : none);
	colour = underWater(varied(colour, variation, vWorld.xz), vWorld.y);
	fragColour = vec4(lit(colour, normalize(vNormal), lightDirection, lightColour, ambient), 1.0);
}
