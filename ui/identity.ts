// The product's name and version as the page shows and reports them.
export const PRODUCT_NAME = 'Flowkiln';
export const APP_VERSION = '1.0.4';
