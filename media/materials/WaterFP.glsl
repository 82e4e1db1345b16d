#version 130
// Deep green-blue water that mirrors the sky and the banks, more so at grazing angles, rippled by two
// drifting layers of small waves, with a glint of the sun.
in vec4 vClip;
in vec3 vWorld;
uniform sampler2D ripples;
uniform sampler2D reflection;
uniform float time;
uniform vec3 cameraPosition;
uniform vec4 lightDirection;
out vec4 fragColour;
void main()
{
	vec3 a = texture(ripples, vWorld.xz / 53.0 + time * vec2(0.011, 0.006)).rgb * 2.0 - 1.0;
	vec3 b = texture(ripples, vWorld.xz / 31.0 - time * vec2(0.007, -0.010)).rgb * 2.0 - 1.0;
	vec3 n = normalize(vec3(a.x + b.x, a.z + b.z, a.y + b.y));

	// The reflection was drawn from this camera mirrored in the water plane: it lines up with the screen.
	// Render textures are stored top row first, so v runs down the screen.
	vec2 screen = vec2(0.5, 0.5) + vec2(0.5, -0.5) * (vClip.xy / vClip.w);
	vec3 mirrored = texture(reflection, screen + n.xz * 0.035).rgb;

	vec3 toEye = normalize(cameraPosition - vWorld);
	float fresnel = 0.42 + 0.5 * pow(1.0 - max(dot(toEye, n), 0.0), 2.0);
	vec3 deep = vec3(0.06, 0.16, 0.19);
	vec3 colour = mix(deep, mirrored, fresnel);
	vec3 halfway = normalize(toEye + normalize(lightDirection.xyz));
	colour += vec3(1.0, 0.95, 0.8) * pow(max(dot(n, halfway), 0.0), 180.0) * 0.8;
	// Small waves catch a little more light on their near slopes.
	colour *= 0.92 + 0.5 * (n.x + n.z);
	fragColour = vec4(colour, 0.88);
}
