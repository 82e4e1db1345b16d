#version 130
// Multiplies the lit colour of the first pass down to its ambient part where the light is blocked, with a
// soft edge from a 2 x 2 percentage-closer filter.
in vec4 vShadow;
in vec3 vNormal;
uniform sampler2D shadowMap;
uniform vec4 lightDirection;
uniform vec4 lightColour;
uniform vec4 ambient;
out vec4 fragColour;
void main()
{
	vec3 p = vShadow.xyz / vShadow.w;
	if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0)
	{
		fragColour = vec4(1.0);
		return;
	}
	// The projection keeps GL's -1 .. 1 depth; the map holds it as 0 .. 1.
	float depth = p.z * 0.5 + 0.5;
	float bias = 0.003;
	float texel = 1.0 / 1024.0;
	float blocked = 0.0;
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 2; ++x)
			blocked += (texture(shadowMap, p.xy + (vec2(x, y) - 0.5) * texel).r < depth - bias) ? 1.0 : 0.0;
	blocked *= 0.25;
	float facing = max(dot(normalize(vNormal), normalize(lightDirection.xyz)), 0.0);
	vec3 lit = ambient.rgb + lightColour.rgb * facing;
	vec3 shaded = ambient.rgb / max(lit, vec3(0.001));
	fragColour = vec4(mix(vec3(1.0), shaded, blocked), 1.0);
}
