#pragma once

// The models of the world's sources, built in code: "Tree", "Rock", "Bush" (standing on y = 0) and
// "Fish" (swimming along +Z, centred), all vertex-coloured, so a white renderer keeps their
// colours. Scene renderers name them; they join the platform's mesh library at start-up, before
// the first scene is read. Calling it again adds nothing.
void RegisterWorldMeshes();
