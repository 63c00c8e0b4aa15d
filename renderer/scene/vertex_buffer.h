// The current vertex buffer: up to 256 vertices the game hands over once with their box and
// then draws with any number of triangle lists.
#pragma once

namespace prs {

// The batch no longer holds the buffer's vertices (run when a batch is reset).
void VertexBuffer_Invalidate();
// Forgets the caller's arrays (library shutdown).
void VertexBuffer_Clear();
// The buffer's base in the batch (-1 when the batch does not hold it) and its visibility.
int VertexBuffer_Base();
int VertexBuffer_Visibility();

}  // namespace prs
