// Prints measured medians beside their budgets; false when one is over.
import { projectOf } from './page-timing';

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
function editFigures(timings: EditTimings, count: number, budget: number): Figure[] {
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

/** The edit figures of every project size in `EDIT_BUDGETS`, measured by `measure`. */
export async function measureEdits(
  measure: (projectText: string) => Promise<EditTimings>,
): Promise<Figure[]> {
  const figures: Figure[] = [];
  for (const [count, budget] of EDIT_BUDGETS) {
    figures.push(...editFigures(await measure(projectOf(count)), count, budget));
  }
  return figures;
}
