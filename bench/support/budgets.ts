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
