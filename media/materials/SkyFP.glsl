#version 130
// A clear afternoon: deep blue overhead, pale at the horizon, drifting clouds, a glow around the sun (which
// stands where the battlefield's light comes from), and a soft haze below the horizon.
in vec3 vDirection;
uniform sampler2D clouds;
uniform float time;
out vec4 fragColour;
void main()
{
	vec3 d = normalize(vDirection);
	vec3 sun = normalize(vec3(-1.0, 1.0, 1.0));
	float up = clamp(d.y, 0.0, 1.0);
	vec3 zenith = vec3(0.20, 0.38, 0.68);
	vec3 horizon = vec3(0.72, 0.80, 0.86);
	vec3 colour = mix(horizon, zenith, pow(up, 0.55));

	// Clouds on a plane high overhead, thinning toward the horizon.
	vec2 plane = d.xz / (d.y + 0.12) * 0.22 + vec2(time * 0.0012, time * 0.0005);
	float cover = texture(clouds, plane).r;
	float fade = smoothstep(0.02, 0.25, d.y);
	float lit = 0.8 + 0.2 * max(dot(d, sun), 0.0);
	colour = mix(colour, vec3(0.96, 0.95, 0.93) * lit, cover * 0.85 * fade);

	float glow = max(dot(d, sun), 0.0);
	colour += vec3(1.0, 0.86, 0.6) * (pow(glow, 12.0) * 0.25 + pow(glow, 400.0) * 1.5);

	// Below the horizon only haze.
	colour = mix(colour, vec3(0.62, 0.68, 0.66), smoothstep(0.0, -0.08, d.y));
	fragColour = vec4(colour, 1.0);
}
