/*
 * Holds the data and the control flow common to the bank layouts, for remittance and return alike.
 * A remittance run lets the origin fill a record, append it row by row to a dataset shared with
 * the destination, and then has the destination write the file; a return run only asks the
 * destination to read one. Layouts enter a process-wide registry by class name and are created
 * from it. A second registry hands out text references to the datasets, so a report can find the
 * rows through a plain parameter.
 */
#include "ZuliRemessaDados.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/text.h>

#include <QScopeGuard>

#include <map>

using namespace platform;

namespace zuli::remessa {

namespace {

// Never destroyed: registrars of other units may outlive any static here.
std::map<QString, Descritor>& Destinos() {
  // Built on the first call, so a registrar in another unit can use it whatever the order of
  // static initialisation.
  static auto* m = new std::map<QString, Descritor>;
  return *m;
}

// Both registering and looking up go through this key, so " abc " and "ABC" name the same class.
QString Chave(const QString& classe) { return classe.trimmed().toUpper(); }

// Weak pointers: a reference given to a report does not by itself keep the rows in memory.
std::map<QString, std::weak_ptr<TZuliDMRemessa>>& Referencias() {
  static auto* m = new std::map<QString, std::weak_ptr<TZuliDMRemessa>>;
  return *m;
}

}  // namespace

TnRemessaDados::TnRemessaDados() : FDados(std::make_shared<TZuliDMRemessa>()) {}
TnRemessaDados::~TnRemessaDados() = default;

// Entries whose data are gone are dropped first, then the same data get the same reference again.
// The counter only grows, so an old "TZuliDMRemessa#1" can never lead to the rows of a later run.
QString TnRemessaDados::ReferenciaDados() const {
  static quint64 proxima = 0;
  auto& refs = Referencias();
  std::erase_if(refs, [](const auto& p) { return p.second.expired(); });
  for (const auto& [ref, dados] : refs)
    if (dados.lock() == FDados) return ref;
  const QString ref = QStringLiteral("TZuliDMRemessa#%1").arg(++proxima);
  refs[ref] = FDados;
  return ref;
}

// Null when the reference is unknown or its data were released. A caller that gets a pointer
// shares ownership and keeps the rows alive while holding it.
std::shared_ptr<TZuliDMRemessa> TnRemessaDados::DadosDaReferencia(const QString& referencia) {
  const auto it = Referencias().find(referencia.trimmed());
  return it == Referencias().end() ? nullptr : it->second.lock();
}

// Throws on an unknown field, so a misspelt name stops the run instead of losing a value; Get is
// lenient about the same case.
int TnRemessaDados::Coluna(const QString& campo) const {
  const Field* f = FDados->nClientDataSet.findField(campo);
  if (!f) throw Error(QStringLiteral("Campo %1 não existe na remessa.").arg(campo));
  return f->index();
}

void TnRemessaDados::SetColuna(int coluna, const QVariant& valor) {
  const Field& f = FDados->nClientDataSet.field(coluna);
  // Grows to the full field count at once; the new slots stay unset, which is different from
  // holding a null.
  if (FRegistro.size() <= static_cast<size_t>(coluna))
    FRegistro.resize(static_cast<size_t>(FDados->nClientDataSet.fieldCount()));
  // Titles share many dates, so each date is converted once and its result reused.
  if (f.type() == FieldType::DateTime && valor.typeId() == QMetaType::QDate && valor.toDate().isValid()) {
    auto it = FInicioDoDia.constFind(valor.toDate());
    if (it == FInicioDoDia.cend()) it = FInicioDoDia.insert(valor.toDate(), f.converter(valor));
    FRegistro[static_cast<size_t>(coluna)] = *it;
    return;
  }
  // The layouts cut each value to its position; the record keeps what fits its field.
  const int tamanho = f.def().size;
  // A field of size 5 given "ABCDEFG" keeps "ABCDE". Nulls, other types and fields without a size
  // pass unchanged.
  if (tamanho > 0 && f.type() == FieldType::String && !valor.isNull() && valor.toString().size() > tamanho)
    FRegistro[static_cast<size_t>(coluna)] = valor.toString().left(tamanho);
  else
    FRegistro[static_cast<size_t>(coluna)] = valor;
}

// An unset slot, or a column outside the record, gives an invalid QVariant.
QVariant TnRemessaDados::GetColuna(int coluna) const {
  const auto i = static_cast<size_t>(coluna);
  return i < FRegistro.size() && FRegistro[i] ? *FRegistro[i] : QVariant();
}

void TnRemessaDados::Set(const QString& campo, const QVariant& valor) { SetColuna(Coluna(campo), valor); }

QVariant TnRemessaDados::Get(const QString& campo) const {
  const Field* f = FDados->nClientDataSet.findField(campo);
  return f ? GetColuna(f->index()) : QVariant();
}

// Only the slots that were set are written; the others keep what append gave them. The record is
// not cleared afterwards, so its values carry over to the next row unless set again.
void TnRemessaDados::Adicionar(bool) {
  Dataset& ds = FDados->nClientDataSet;
  ds.append();
  for (size_t i = 0; i < FRegistro.size(); ++i)
    if (FRegistro[i]) ds.field(static_cast<int>(i)).setValue(*FRegistro[i]);
  ds.post();
}

void TnRemessaDados::AdicionarPronto() {
  Dataset& ds = FDados->nClientDataSet;
  // The whole row at once, each value converted to its field as a post would
  // (a field never set takes its default): no edit buffer per title.
  QVariantList linha;
  const int campos = ds.fieldCount();
  linha.reserve(campos);
  for (int i = 0; i < campos; ++i) {
    const auto c = static_cast<size_t>(i);
    // One value for each field, in field order, because the row is passed by position; skipping an
    // unset field would shift all those after it.
    linha << (c < FRegistro.size() && FRegistro[c] ? *FRegistro[c] : ds.field(i).def().defaultValue);
  }
  ds.appendLoaded(linha);
}

// The order matters: DosParametros relies on the first seventeen pairs matching its list of
// members. The last two are read there by name.
const QList<QPair<QString, QString>>& ValoresGravar::Pares() {
  static const QList<QPair<QString, QString>> pares{
      {"_ACodigoEscrit", "pCodigoEscrit"},
      {"_AData", "pData"},
      {"_AMensagem", "pMensagem"},
      {"_ACaminhoArquivo", "pCaminhoArquivo"},
      {"_AEmissaoBoleto", "pEmissaoBoleto"},
      {"_ANossoNumero", "pNossoNumero"},
      {"_AJuro", "pJuro"},
      {"_AMulta", "pMulta"},
      {"_AProtesto", "pProtesto"},
      {"_AProtestoDias", "pProtestoDias"},
      {"_ACarteira", "pCarteira"},
      {"_APostagemTitulo", "pPostagemTitulo"},
      {"_ATipoCobranca", "pTipoCobranca"},
      {"_AEspecieTitulo", "pEspecieTitulo"},
      {"_ABxaDevolucao", "pBxaDevolucao"},
      {"_ABxaDevolucaoDias", "pBxaDevolucaoDias"},
      {"_AProducaoTeste", "pTipo"},
      {"_ACaixaConta", "pContaCaixa"},
      {"_APrefixoNossoNumero", "pPrefixoNossoNumero"},
  };
  return pares;
}

ValoresGravar ValoresGravar::DosParametros(const TnpqPowerParam& params) {
  // A parameter the form does not declare reads as empty text, not as an error.
  const auto t = [&params](const char* alias) {
    const TnpqParamItem* p = params.ParamUnCheck(QLatin1String(alias));
    return p ? p->GetAsString() : QString();
  };
  ValoresGravar v;
  // Must keep the order of Pares(): entry i receives the parameter of pair i, so a member inserted
  // in one list alone would shift the values after it.
  QString* textos[] = {&v._ACodigoEscrit,  &v._AData,          &v._AMensagem,     &v._ACaminhoArquivo,
                       &v._AEmissaoBoleto, &v._ANossoNumero,   &v._AJuro,         &v._AMulta,
                       &v._AProtesto,      &v._AProtestoDias,  &v._ACarteira,     &v._APostagemTitulo,
                       &v._ATipoCobranca,  &v._AEspecieTitulo, &v._ABxaDevolucao, &v._ABxaDevolucaoDias,
                       &v._AProducaoTeste};
  const auto& pares = Pares();
  for (int i = 0; i < 17; ++i) *textos[i] = t(pares.at(i).second.toLatin1().constData());
  // Empty or non-numeric text gives 0.
  v._ACaixaConta = t("pContaCaixa").trimmed().toInt();
  v._APrefixoNossoNumero = t("pPrefixoNossoNumero");
  return v;
}

bool TnDestinoRem::VerificarCfgBancaria(QVariant& caixaConta, int banco, int agencia, double conta, const QString&) {
  const QVariant v =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("CODIGOCAIXACONTA"),
                                      QStringLiteral("CODIGOBANCO = ? and NUMEROAGENCIA = ? and NUMEROCONTA = ?"),
                                      {banco, agencia, static_cast<qint64>(conta)});
  // caixaConta is changed only when an account matches; on false the caller's value is untouched.
  if (v.isNull()) return false;
  caixaConta = v;
  return true;
}

QIODevice& TnDestinoRem::AbrirArquivo(const QString& caminho) {
  // Lets go of an earlier file before the new one is created. The returned device lives until the
  // next call or until ConfirmarArquivo.
  FArquivo.reset();
  FArquivo = std::make_unique<ArquivoSeguro>(caminho);
  return *FArquivo;
}

void TnDestinoRem::ConfirmarArquivo() {
  // A run that opened no file has nothing to confirm. Otherwise the guard releases the file even
  // when Concluir throws.
  if (!FArquivo) return;
  // Every write and the close checked: a full disk keeps the earlier file of
  // the same name and fails the run, which takes back the file counter.
  const auto descartar = qScopeGuard([this] { FArquivo.reset(); });
  FArquivo->Concluir();
}

// The default for layouts that only write; one that reads returns overrides it.
void TnDestinoRem::Ler(const QString&, const QString&, const QString&, const QDate&) {
  throw Error(QStringLiteral("Este leiaute não lê arquivos de retorno."));
}

std::unique_ptr<TnDestinoRem> CriarDestino(const QString& classe) {
  const auto it = Destinos().find(Chave(classe));
  // Null both for an unknown class and for one registered without a factory, so DestinoRegistrado
  // being true does not promise an object here.
  return it == Destinos().end() || !it->second.fabrica ? nullptr : it->second.fabrica();
}

bool DestinoRegistrado(const QString& classe) { return Destinos().count(Chave(classe)) > 0; }

QString Corrida::Pasta() const {
  QString pasta = Texto("pCaminhoPastaDestino");
  // "saida" becomes "saida/", while an empty folder stays empty: a slash added there would point
  // to the root.
  if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
    pasta += QLatin1Char('/');
  return pasta;
}

QString NomeArquivoUnicred(const Corrida& c, const QString& prefixo) {
  const QVariant numero = c.Conta("NUMEROCONTA"), digito = c.Conta("DIGITOCONTA"), arquivo = c.Conta("NUMEROARQREM");
  if (numero.isNull()) throw Error(QStringLiteral("O Número da Conta não foi encontrado."));
  if (digito.isNull()) throw Error(QStringLiteral("O Digito da Conta não foi encontrado."));
  if (arquivo.isNull()) throw Error(QStringLiteral("O Número do Arquivo de Remessa não foi encontrado."));
  const QString arq = arquivo.toString();
  // Account 12345, digit 6 and file 7 on 9 March 2024 give "1234567_0060_09032024_7.REM" after the
  // prefix. No folder is added here.
  return prefixo + numero.toString() + digito.toString().trimmed() + arq + QStringLiteral("_0060_") +
         Clock::current().today().toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') + arq +
         QStringLiteral(".REM");
}

QString NomeArquivoCbr(const Corrida& c) {
  const QVariant arq = c.Conta("NUMEROARQREM");
  // File 7 on 9 March 2024 gives "CBR2024030907.REM" inside the folder; a null file number counts
  // as "01".
  return c.Pasta() + QStringLiteral("CBR") + Clock::current().today().toString(QStringLiteral("yyyyMMdd")) +
         platform::Nutil::PreencherEsquerda(arq.isNull() ? QStringLiteral("01") : arq.toString(), 2, u'0') +
         QStringLiteral(".REM");
}

std::vector<const Descritor*> Descritores() {
  std::vector<const Descritor*> d;
  // The pointers lead into the registry itself, in key order. A std::map does not move its entries
  // on insertion, so they hold until the entry is erased.
  for (const auto& [classe, descritor] : Destinos()) d.push_back(&descritor);
  return d;
}

RegistroDestino::RegistroDestino(Descritor descritor) : FClasse(Chave(descritor.classe)) {
  auto& m = Destinos();
  // Keeps the descriptor being replaced, so that the destructor can put it back.
  if (const auto it = m.find(FClasse); it != m.end()) FAnterior = it->second;
  m[FClasse] = std::move(descritor);
}

RegistroDestino::RegistroDestino(const QString& classe, FabricaDestino fabrica) : FClasse(Chave(classe)) {
  auto& m = Destinos();
  const auto it = m.find(FClasse);
  if (it == m.end()) {
    m[FClasse] = Descritor{.classe = classe.trimmed(), .fabrica = std::move(fabrica)};
    return;
  }
  // Copied before the factory is replaced. The rest of the existing descriptor stays in force;
  // only the way to create the object changes.
  FAnterior = it->second;
  it->second.fabrica = std::move(fabrica);
}

// Restores what this registration replaced, or removes the entry if there was nothing.
// Registrations stacked on one class must therefore end in reverse order.
RegistroDestino::~RegistroDestino() {
  if (FAnterior)
    Destinos()[FClasse] = std::move(*FAnterior);
  else
    Destinos().erase(FClasse);
}

TZuliDMRemessa& TnGerente::Resultado() const { return FOrigem ? FOrigem->Dados() : FDestino->Dados(); }

void TnGerenteRemessa::Executar() {
  FOrigem->SetParams(FParams);
  FDestino->SetParams(FParams);
  // Must come before Gerar and Gravar, so that the destination writes from the same rows the
  // origin appends.
  FDestino->CompartilharDados(*FOrigem);
  FOrigem->Gerar();
  // Nothing selected: no file, and no file counter advanced for it.
  if (FOrigem->Dados().nClientDataSet.isEmpty()) return;
  FDestino->Gravar(ValoresGravar::DosParametros(*FParams));
}

void TnGerenteRetorno::Executar() {
  FDestino->SetParams(FParams);
  const auto t = [this](const char* alias) { return FParams->Param(QLatin1String(alias)).GetAsString(); };
  // Optional, unlike the three texts below: a missing or empty date is passed as a null QDate.
  const TnpqParamItem* baixa = FParams->ParamUnCheck(QStringLiteral("pDataBaixa"));
  FDestino->Ler(t("pCodigoEscrit"), t("pCaminhoArquivo"), t("pTipoCobranca"),
                baixa && !baixa->isEmpty() ? baixa->GetAsDate() : QDate());
}

// The first list whose name matches, ignoring case, or null. The pointer leads into listas and
// holds only while that container is unchanged.
const Opcoes* FormularioRemessa::Lista(const char* alias) const {
  for (const auto& [nome, opcoes] : listas)
    if (nome.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0) return &opcoes;
  return nullptr;
}

QString EspeciesPadrao() {
  // One choice a line, the shown text before "=" and its code after it, running from 1 to 22.
  return QStringLiteral(
      "CH - Cheque=1\nDM - Duplicata Mercantil=2\nDMI - Duplicata Mercantil p/ Indicação=3\nDS - Duplicata de "
      "Serviço=4\nDSI - Duplicata de Serviço p/ Indicação=5\nDR - Duplicata Rural=6\nLC - Letra de Cambio=7\nNCC - "
      "Nota de Credito Comercial=8\nNCE - Nota de Credito A Exportação=9\nNCI - Nota de Credito Industrial=10\nNCR - "
      "Nota de Credito Rural=11\nNP - Nota Promissória=12\nNPR - Nota Promissória Rural=13\nTM - Triplicata "
      "Mercantil=14\nTS - Triplicata de Serviço=15\nNS - Nota de Seguro=16\nRC - Recibo=17\nFAT - Fatura=18\nND - "
      "Nota de Debito=19\nAP - Apólice de Seguro=20\nME - Mensalidade Escolar=21\nPC - Parcela de Consorcio=22\n");
}

}  // namespace zuli::remessa
