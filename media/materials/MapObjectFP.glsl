#version 130
in vec3 vNormal;
in vec4 vColour;
uniform vec4 lightDirection;
uniform vec4 lightColour;
uniform vec4 ambient;
out vec4 fragColour;
void main()
{
	float facing = max(dot(normalize(vNormal), normalize(lightDirection.xyz)), 0.0);
	// A little light wraps round, so the shaded side of a tree is not flat black-green.
	float wrap = max(dot(normalize(vNormal), normalize(lightDirection.xyz)) * 0.5 + 0.5, 0.0) * 0.12;
	fragColour = vec4(vColour.rgb * (ambient.rgb + lightColour.rgb * (facing + wrap)), vColour.a);
}
