// Replaced as the Windows side of the base layer grows.
namespace omk {}
