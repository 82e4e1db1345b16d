// What the ground and the pieces over it share, so a piece's flat parts match the tiles beside them.

// Ground below the water line looks wet: darker, bluer with depth.
vec3 underWater(vec3 colour, float height)
{
	float wet = smoothstep(-0.2, -1.2, height);
	return mix(colour, colour * vec3(0.45, 0.55, 0.6), wet);
}

// A soft brightness field across many tiles, so the ground's repeat from tile to tile does not show.
vec3 varied(vec3 colour, sampler2D variation, vec2 world)
{
	float v = texture(variation, world / 230.0).r * 0.6 + texture(variation, world / 61.0).r * 0.4;
	return colour * (0.72 + 0.56 * v);
}

// The four ground layers laid over each other in type order, each by its coverage (the atlas cell's alpha).
vec3 blendLayers(vec4 t0, vec4 t1, vec4 t2, vec4 t3)
{
	vec3 colour = t0.rgb * t0.a;
	colour = mix(colour, t1.rgb, t1.a);
	colour = mix(colour, t2.rgb, t2.a);
	return mix(colour, t3.rgb, t3.a);
}

// Lit by the ambient light and the sun.
vec3 lit(vec3 colour, vec3 normal, vec4 lightDirection, vec4 lightColour, vec4 ambient)
{
	float facing = max(dot(normal, normalize(lightDirection.xyz)), 0.0);
	return colour * (ambient.rgb + lightColour.rgb * facing);
}
