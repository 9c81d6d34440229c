// The pieces the compiler joined into its latest workflow document. The first
// read of a document of a few hundred actions makes the engine copy it into one
// flat text of most of a megabyte, which costs more than every check the
// validator makes; reading the pieces it was joined from leaves that copy to
// whoever writes the document out. Only the latest document is kept.

let latest: { text: string; pieces: readonly string[] } | undefined;

/** Records that `pieces`, joined with nothing between them, are `text`. */
export function rememberPieces(text: string, pieces: readonly string[]): void {
  latest = { text, pieces };
}

/** Pieces that join into `text`: the compiler's when it made this text, otherwise the text alone. */
export function piecesOf(text: string): readonly string[] {
  // The same text object compares without reading its characters.
  return latest !== undefined && latest.text === text ? latest.pieces : [text];
}
