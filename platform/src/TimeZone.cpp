// implementation lands with the platform layer
