// TnDMClientDataSet, its links: the lookups a field's key must find, the
// paired lookup kept in step after an apply, and the details opened from the
// register with their master (their hooks are in register_ganchos.h).
// Part of the class's body, included by register.h inside it: not a header of
// its own.
// Indented as the class body it stands in.
// clang-format off
 public:
  // Links: a field whose column names a lookup class holds a key of that
  // lookup's rows. ValidarLigacao refuses a key the lookup does not hold with
  // "Registro 99 não encontrado (Município)." at the field, naming its value and label (an empty value passes); the
  // post runs it for each link whose key fields changed.
  void ValidarLigacao(Field& campo);
  // For a batch about to post many rows: whether the link of `campo` finds
  // each of `registros` (the values of the record's fields the link takes, by
  // name), asked in one statement per twenty rows, with the link's filter as
  // the current record gives it. A row with an empty value, and every row when
  // the lookup cannot be asked so, is answered empty.
  QList<std::optional<bool>> ExistemNaLigacao(const QString& campo, const QList<QHash<QString, QVariant>>& registros);
  // A column of the linked row (the description beside the code); null when
  // the field is empty or the row is not there.
  QVariant EdFindValueDataSetLookup(Field& campo, const QString& coluna);
  // Each link whose lookup's statement, run on the database, does not select
  // the key and result columns the link meets: one message per link naming
  // the register, field and columns. Empty when every link holds.
  QStringList VerificarLigacoes();
  // The link of a field as pairs of (this register's field, the lookup's
  // column it meets), the office first when both have one.
  QList<QPair<QString, QString>> ParesDaLigacao(const QString& campo);

  // The paired lookup: the one set here, else the declaration's.
  QString CadCons() const { return FCadCons.isEmpty() ? Definicao().cadCons : FCadCons; }
  void SetCadCons(const QString& v) { FCadCons = v; }
  // The row being synchronised, while the paired lookup's Sincro operations run.
  const LinhaSincro* SincroLinha() const { return FSincroLinha; }

  void AddInfoDetalhe(const QString& classe, const QString& chaves, const QString& caption = {});
  const QList<InfoDetalhe>& InfoDetalhes() const { return FDetalhes; }
  // Creates detail `indice` and binds it to this register as its master.
  DataModule* CriarDetalhe(int indice, QObject* form = nullptr);
  // A detail's master, bound by CriarDetalhe; null for a register opened by itself.
  TnDMClientDataSet* DmMaster() const { return FDmMaster; }
  // Copies the master's current key into the row being inserted.
  void PreencherChavesMestre();

// clang-format on
