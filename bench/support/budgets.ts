// Prints measured medians beside their budgets; false when one is over.
export interface Figure {
  name: string;
  ms: number;
  /** None: reported only. */
  budget?: number;
}

export function checkBudgets(figures: readonly Figure[]): boolean {
  let within = true;
  for (const { name, ms, budget } of figures) {
    const verdict =
      budget === undefined ? '' : ms <= budget ? `  within ${budget} ms` : `  OVER ${budget} ms`;
    console.log(`${ms.toFixed(2).padStart(8)} ms median  ${name}${verdict}`);
    if (budget !== undefined && ms > budget) within = false;
  }
  return within;
}

/** Per-edit medians of the edit timings, and the browser's own floor (see page-timing.ts). */
export interface EditTimings {
  edits: Record<string, { laidOut: number; framed: number }>;
  engineAlone: number;
}

/** The edit budgets: 100 actions within one frame, 500 within 50 ms. */
export const EDIT_BUDGETS = [
  [100, 16],
  [500, 50],
] as const;

/**
 * Each edit's time to layout, budgeted, and to the next frame, reported; then
 * the browser alone replacing the same markup, reported as the floor that a
 * full re-render cannot go below.
 */
export function editFigures(timings: EditTimings, count: number, budget: number): Figure[] {
  return [
    ...Object.entries(timings.edits).flatMap(([edit, { laidOut, framed }]) => [
      { name: `${edit} with ${count} actions, to layout`, ms: laidOut, budget },
      { name: `${edit} with ${count} actions, to the next frame`, ms: framed },
    ]),
    {
      name: `browser alone: the same markup of ${count} actions replaced and laid out`,
      ms: timings.engineAlone,
    },
  ];
}
