#pragma once
// Brings the chosen persons of the suite's PESSOA that have no finance person
// yet into PESSOAFINANCEIRO with their address and contacts, each person in a
// transaction of its own: a person is imported whole or listed with its error.
#include <platform/dataset.h>
#include <platform/process.h>

#include <QStringList>
#include <optional>

// Contact types of the person module's table (PESSOACONTATO.TIPOCONTATO), one
// for every import.
namespace ZuliTipoContato {
inline constexpr int Telefone = 3;
inline constexpr int Email = 8;
}  // namespace ZuliTipoContato

// "(dd) nnnn-nnnn": the area code's digits in brackets and the number as read,
// with a hyphen before its last four digits.
QString MascaraTelefone(const QString& ddd, const QString& numero);

class TZuliDPImportarFornecedorCliente : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPImportarFornecedorCliente();
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  struct Pessoa {
    qint64 CodigoPessoa = 0;
    QString NomePessoa;
    std::optional<int> TipoInscr;
    QString InscrFederal;
    std::optional<int> CodigoEmpresa;
    std::optional<int> CodigoEstab;
    QString NumEnderPessoa;
    QString ComplEnderPessoa;
    QString LogradPessoa;
    QString EnderecoPessoa;
    QString BairroEnderPessoa;
    QString SiglaEstado;
    std::optional<int> CodigoMunic;
    QString CepEnderPessoa;
    QString DddFone;
    QString NumeroFone;
    QString Email;
    static const platform::FieldMapper<Pessoa>& MapearFields();
  };

 private:
  void ImportarPessoa(const Pessoa& p);
  qint64 InserirPessoaFinanceira(const Pessoa& p);
  void InserirContatos(qint64 codigo, const Pessoa& p, platform::MessageNode* avisos);

  QStringList FListaErro;
  int FCountImportacao = 0;
};
